// Paths between Windows-1251 text and the operating system's file names.
#pragma once

#include <filesystem>
#include <string>

// "/" on Linux, "\" on Windows: the separator of QPath, theme and file name.
extern const char kPathSeparator;

std::filesystem::path toNativePath(const std::string& cp1251Path);
// False when the name has a character without a Windows-1251 form.
bool fromNativePath(const std::filesystem::path& path, std::string& cp1251Path);

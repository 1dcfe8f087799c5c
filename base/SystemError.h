// Texts in the users' language for failures reported by the operating system.
#pragma once

#include <filesystem>
#include <string>

// The reason of a failure with error code err (an errno value), in Russian.
std::string systemErrorText(int err);

// "<what> "<path>": <reason>", the path in UTF-8: a message that names the file it is about.
std::string describeFileError(const char* what, const std::filesystem::path& path, int err);

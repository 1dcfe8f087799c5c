// Whole-file reading and crash-safe writing (temporary file beside the target, then rename).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// A file that cannot be read or written; what() is UTF-8 text naming the file.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string readWholeFile(const std::filesystem::path& path);
// Writes data to a temporary file in the same directory, checks its size and renames it
// over path: a crash leaves either the old or the new file whole.
void writeFileAtomically(const std::filesystem::path& path, std::string_view data);

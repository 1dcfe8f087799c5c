// The portable steps of base/SafeFile shared by its POSIX and Windows implementations.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace safefile {

// A fresh candidate name "<target>.tmp-XXXXXX" for the temporary file of target.
std::filesystem::path temporaryCandidate(const std::filesystem::path& target);

// The directory that holds target ("." for a bare file name).
std::filesystem::path directoryOf(const std::filesystem::path& target);

// "1 МБ", "64 КБ" or "1000 байт": a size limit for messages.
std::string sizeText(std::uintmax_t bytes);

// The reason given for a file larger than maxSize.
std::string tooLargeReason(std::uintmax_t maxSize);

} // namespace safefile

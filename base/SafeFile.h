// Whole-file reading of regular files, and replacing a file so that it is never seen half-written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

// A file that cannot be read or written; what() is UTF-8 Russian text naming the file.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr std::uintmax_t kAnyFileSize = std::numeric_limits<std::uintmax_t>::max();

// Reads the whole of a regular file, or of the regular file a symbolic link leads to.
// Anything else (a directory, a FIFO, a device) is refused before it is read, so it can neither
// block nor fill the memory; so is a file of more than maxSize bytes. Throws FileError.
std::string readWholeFile(const std::filesystem::path& path, std::uintmax_t maxSize = kAnyFileSize);

// The file a path finally leads to, following symbolic links (relative ones from the link's
// directory); the path itself when it is no link. Throws FileError for a loop of links or a
// link that cannot be read.
std::filesystem::path resolveLinks(const std::filesystem::path& path);

// Replaces the file at path by data. What it guarantees:
// - a symbolic link is written through: the file it finally leads to is replaced, the link stays;
// - the file is replaced whole: readers see the old or the new contents, never a mixture, and
//   so does the disk after a crash or a power cut (the new file is flushed before the rename,
//   its directory after it where the file system allows);
// - the new contents are written to a temporary file "<name>.tmp-XXXXXX" beside the target,
//   created exclusively (never an existing file or link) with the final permissions from the
//   start; it is removed when the write fails;
// - a replaced file keeps its permission bits (and its owner and group where the system lets
//   it); a new file gets newFilePerms, less the umask;
// - a directory, anything else that is not a regular file, a file that may not be written
//   (read-only for us, or for everyone) and a file in a missing directory are refused; FileError
//   names the file and nothing is changed.
// Not guaranteed: of two writers of one file at the same time, each replaces it whole and the
// last rename wins; callers that need more hold a lock. A writer killed between creating and
// renaming its temporary file leaves it behind (see removeTemporaryFiles).
void writeFileAtomically(
    const std::filesystem::path& path, std::string_view data,
    std::filesystem::perms newFilePerms = std::filesystem::perms::owner_read |
                                          std::filesystem::perms::owner_write |
                                          std::filesystem::perms::group_read |
                                          std::filesystem::perms::group_write |
                                          std::filesystem::perms::others_read |
                                          std::filesystem::perms::others_write);

// Whether name is the name of a temporary file that writeFileAtomically makes for target.
bool isTemporaryFileOf(const std::filesystem::path& target, const std::filesystem::path& name);

// Removes the temporary files that writers of path killed mid-way left beside the file path
// leads to. Only for a caller that knows no other writer of path runs now, because it holds
// their lock. Failures are ignored: a file left over harms nothing.
void removeTemporaryFiles(const std::filesystem::path& path);

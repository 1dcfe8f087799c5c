/*
 * Reads a file whole into a string, and replaces a file by writing the new contents to a temporary
 * file beside it and renaming that over the target. Both use std::filesystem and file streams.
 * Every failure is thrown as FileError, with a Russian message built by describeFileError from an
 * errno value. On failure, writeFileAtomically removes its temporary file.
 */
#include "base/SafeFile.h"
#include "base/SystemError.h"

#include <cerrno>
#include <fstream>
#include <random>
#include <sstream>

namespace {

// The name is the target's file name plus ".tmp" and a random number below 1000000. It is put in
// the target's own directory so that the later rename stays within one file system.
std::filesystem::path temporaryBeside(const std::filesystem::path& path) {
    std::random_device rd;
    std::filesystem::path name = path.filename();
    name += ".tmp" + std::to_string(rd() % 1000000);
    return path.parent_path() / name;
}

} // namespace

std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError(describeFileError("Не удаётся открыть файл", path, errno));
    std::ostringstream data;
    // Copying rdbuf reads until end of file. Only bad() is tested afterwards, because failbit
    // alone is also set when an empty file yields no characters.
    data << in.rdbuf();
    if (in.bad())
        throw FileError(describeFileError("Не удаётся прочитать файл", path, errno));
    return data.str();
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view data) {
    // The rename would replace a file whatever its own protection says: a file we may not
    // write is refused, and the new file takes over the old one's permissions.
    std::error_code ec;
    const auto oldStatus = std::filesystem::status(path, ec);
    const bool replacing = !ec && std::filesystem::exists(oldStatus);
    // The existing file is opened for reading and writing without truncation, which tests write
    // access and leaves its contents alone. EACCES is used when the stream failed but set no
    // errno.
    if (replacing && !std::fstream(path, std::ios::in | std::ios::out | std::ios::binary))
        throw FileError(
            describeFileError("Не удаётся записать файл", path, errno ? errno : EACCES));
    const std::filesystem::path temp = temporaryBeside(path);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw FileError(describeFileError("Не удаётся записать файл", path, errno));
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // The flush makes buffered bytes reach the file, so that a write error shows in the check
        // below instead of being lost at close.
        out.flush();
        if (!out) {
            const int err = errno ? errno : EIO;
            out.close();
            std::filesystem::remove(temp, ec);
            throw FileError(describeFileError("Не удаётся записать файл", path, err));
        }
    }
    // A size that differs from data catches a short write the stream did not report. A failed
    // file_size gives a value that also differs, so it is refused too.
    if (std::filesystem::file_size(temp, ec) != data.size()) {
        std::filesystem::remove(temp, ec);
        throw FileError(describeFileError("Не удаётся записать файл", path, EIO));
    }
    if (replacing)
        std::filesystem::permissions(temp, oldStatus.permissions(), ec);
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw FileError(describeFileError("Не удаётся заменить файл", path, ec.value()));
    }
}

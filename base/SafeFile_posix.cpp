// Reading and replacing files with POSIX calls: open, fstat, write, fsync, rename.
#include "base/SafeFile.h"

#include "base/SafeFileParts.h"
#include "base/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kCannotRead = "Не удаётся прочитать файл";
const char* const kCannotWrite = "Не удаётся записать файл";

const char* const kNotRegular = "это не обычный файл";

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; the error of close, 0 when none.
    int close() {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_;
};

// The reason a file of this kind is not read or replaced; empty for a regular file.
std::string kindProblem(const struct stat& info) {
    if (S_ISDIR(info.st_mode))
        return systemErrorText(EISDIR);
    if (!S_ISREG(info.st_mode))
        return kNotRegular;
    return {};
}

bool writeAll(int fd, std::string_view data, int& err) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The temporary file beside target, created exclusively with mode; -1 and err when it fails.
int createTemporary(const fs::path& target, mode_t mode, fs::path& temp, int& err) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = safefile::temporaryCandidate(target);
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            err = errno;
            return -1;
        }
    }
    err = EEXIST;
    return -1;
}

// Flushes the directory so that the rename itself reaches the disk. A file system that cannot
// flush a directory still keeps the old or the new file whole, so a failure is not an error.
void flushDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string readWholeFile(const fs::path& path, std::uintmax_t maxSize) {
    // Refused before opening where possible: opening a device can have effects of its own.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw FileError(describeFileError("Не удаётся открыть файл", path, errno));
    if (std::string problem = kindProblem(info); !problem.empty())
        throw FileError(describeFileProblem(kCannotRead, path, problem));
    // Non-blocking, in case the file was replaced by a FIFO meanwhile.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throw FileError(describeFileError("Не удаётся открыть файл", path, errno));
    if (::fstat(fd.get(), &info) != 0)
        throw FileError(describeFileError(kCannotRead, path, errno));
    if (std::string problem = kindProblem(info); !problem.empty())
        throw FileError(describeFileProblem(kCannotRead, path, problem));
    if (static_cast<std::uintmax_t>(info.st_size) > maxSize)
        throw FileError(describeFileProblem(kCannotRead, path, safefile::tooLargeReason(maxSize)));

    std::string data;
    data.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(describeFileError(kCannotRead, path, errno));
        }
        // The file may have grown since fstat.
        if (data.size() + static_cast<size_t>(n) > maxSize)
            throw FileError(
                describeFileProblem(kCannotRead, path, safefile::tooLargeReason(maxSize)));
        data.append(buffer, static_cast<size_t>(n));
    }
    return data;
}

void writeFileAtomically(const fs::path& path, std::string_view data, fs::perms newFilePerms) {
    const fs::path target = resolveLinks(path);

    mode_t mode = static_cast<mode_t>(newFilePerms) & 07777;
    struct stat old {};
    const bool replacing = ::lstat(target.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT)
        throw FileError(describeFileError(kCannotWrite, target, errno));
    if (replacing) {
        if (std::string problem = kindProblem(old); !problem.empty())
            throw FileError(describeFileProblem(kCannotWrite, target, problem));
        // The rename would replace a file whatever its own permissions say: a file we may not
        // write is refused, and so is one nobody may write, which even root leaves alone.
        if ((old.st_mode & 0222) == 0)
            throw FileError(describeFileProblem(kCannotWrite, target, "файл только для чтения"));
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            throw FileError(describeFileError(kCannotWrite, target, errno));
        mode = old.st_mode & 07777;
    }

    fs::path temp;
    int err = 0;
    Descriptor fd(createTemporary(target, mode, temp, err));
    if (fd.get() < 0) {
        if (err == ENOENT)
            throw FileError(describeFileProblem(kCannotWrite, target, "каталог не найден"));
        throw FileError(describeFileError(kCannotWrite, target, err));
    }
    auto fail = [&](int error) {
        fd.close();
        ::unlink(temp.c_str());
        throw FileError(describeFileError(kCannotWrite, target, error));
    };
    if (replacing) {
        // Owner and group stay where the system lets us keep them; the mode, which the umask
        // may have cut, is put back in full before any data is written.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] const int kept = ::fchown(fd.get(), old.st_uid, old.st_gid);
        }
        if (::fchmod(fd.get(), mode) != 0)
            fail(errno);
    }
    if (!writeAll(fd.get(), data, err))
        fail(err);
    if (::fsync(fd.get()) != 0)
        fail(errno);
    if (const int closeError = fd.close(); closeError != 0)
        fail(closeError);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        fail(errno);
    flushDirectory(safefile::directoryOf(target));
}

// Reading and replacing files with the Windows API: CreateFileW, FlushFileBuffers, ReplaceFileW.
#include "base/SafeFile.h"

#include "base/SafeFileParts.h"
#include "base/SystemError.h"

#include <windows.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace {

// Message prefixes shared by reading and writing. kNotRegular is the reason given for handles that
// are not disk files.
const char* const kCannotRead = "Не удаётся прочитать файл";
const char* const kCannotWrite = "Не удаётся записать файл";
const char* const kNotRegular = "это не обычный файл";

// The errno value whose Russian text fits a Windows error code.
int errnoOf(DWORD code) {
    // Windows codes are mapped to errno values so that systemErrorText can word them. For example,
    // ERROR_SHARING_VIOLATION becomes EBUSY, which reads "файл занят". Any code not listed becomes
    // EIO.
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    case ERROR_INVALID_NAME:
        return EINVAL;
    default:
        return EIO;
    }
}

// Must be called right after the failing API call, before any other call can overwrite the
// thread's last error.
int lastErrno() {
    return errnoOf(GetLastError());
}

// Closes a handle when it goes out of scope.
class Handle {
public:
    // Takes ownership of handle. INVALID_HANDLE_VALUE stands for no handle, and the destructor
    // skips it.
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now; false when closing failed.
    bool close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        // handle_ is cleared before closing, so a later close or the destructor does nothing.
        // Closing no handle counts as success.
        return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

// Pipes, consoles and devices such as NUL are no files of ours.
bool isDiskFile(HANDLE handle) {
    // Only FILE_TYPE_DISK passes. Pipes, character devices and unknown types all give false.
    return GetFileType(handle) == FILE_TYPE_DISK;
}

HANDLE openExisting(const fs::path& path, DWORD access) {
    // The share flags let other processes go on reading, writing, renaming or deleting the file
    // while this handle is open.
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The temporary file beside target, created exclusively; invalid with err set when it fails.
HANDLE createTemporary(const fs::path& target, fs::path& temp, int& err) {
    // Up to 100 candidate names are tried. CREATE_NEW fails on an existing name, which leads to a
    // fresh candidate. Any other error stops at once with its errno. After 100 collisions the
    // result is EEXIST. Share mode 0 keeps others out of the temporary file while it is open.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = safefile::temporaryCandidate(target);
        const HANDLE handle = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return handle;
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
            err = errnoOf(code);
            return INVALID_HANDLE_VALUE;
        }
    }
    err = EEXIST;
    return INVALID_HANDLE_VALUE;
}

bool writeAll(HANDLE handle, std::string_view data) {
    while (!data.empty()) {
        // WriteFile takes a DWORD count, so data goes in chunks of at most 2^30 bytes. For
        // example, 3 GiB is written as three calls. A call that writes 0 bytes counts as failure,
        // so the loop cannot spin forever.
        const size_t limit = size_t{1} << 30;
        const DWORD chunk = static_cast<DWORD>(data.size() > limit ? limit : data.size());
        DWORD written = 0;
        if (!WriteFile(handle, data.data(), chunk, &written, nullptr) || written == 0)
            return false;
        data.remove_prefix(written);
    }
    return true;
}

} // namespace

std::string readWholeFile(const fs::path& path, std::uintmax_t maxSize) {
    // A directory is refused with EISDIR from its attributes, before any handle is opened.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throw FileError(describeFileError("Не удаётся открыть файл", path, lastErrno()));
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        throw FileError(describeFileError(kCannotRead, path, EISDIR));
    Handle file(openExisting(path, GENERIC_READ));
    if (!file.valid())
        throw FileError(describeFileError("Не удаётся открыть файл", path, lastErrno()));
    // The type is checked on the opened handle, which is the object that will actually be read.
    if (!isDiskFile(file.get()))
        throw FileError(describeFileProblem(kCannotRead, path, kNotRegular));
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        throw FileError(describeFileError(kCannotRead, path, lastErrno()));
    // The file is refused before reading when it already exceeds maxSize. Otherwise its size sizes
    // the reserve below.
    if (static_cast<std::uintmax_t>(size.QuadPart) > maxSize)
        throw FileError(describeFileProblem(kCannotRead, path, safefile::tooLargeReason(maxSize)));

    std::string data;
    data.reserve(static_cast<size_t>(size.QuadPart));
    char buffer[65536];
    while (true) {
        DWORD read = 0;
        // ReadFile reports end of file as success with 0 bytes read, which ends the loop.
        if (!ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr))
            throw FileError(describeFileError(kCannotRead, path, lastErrno()));
        if (read == 0)
            break;
        // The file may have grown since its size was taken.
        if (data.size() + read > maxSize)
            throw FileError(
                describeFileProblem(kCannotRead, path, safefile::tooLargeReason(maxSize)));
        data.append(buffer, read);
    }
    return data;
}

// Permissions on Windows are the file's access control list: a replaced file keeps its own
// (ReplaceFileW carries it over), a new file takes its directory's; newFilePerms is not used.
void writeFileAtomically(const fs::path& path, std::string_view data, fs::perms) {
    // The file a link leads to is resolved first, so that file is replaced and the link itself
    // stays.
    const fs::path target = resolveLinks(path);

    const DWORD attributes = GetFileAttributesW(target.c_str());
    // A missing file means a new one is created. Any other attribute failure, including a missing
    // directory (ERROR_PATH_NOT_FOUND), is thrown here with its mapped errno.
    bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (!replacing) {
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND)
            throw FileError(describeFileError(kCannotWrite, target, errnoOf(code)));
    } else {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            throw FileError(describeFileError(kCannotWrite, target, EISDIR));
        // A file marked read-only is refused, although the replacement could otherwise go through.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            throw FileError(describeFileProblem(kCannotWrite, target, "файл только для чтения"));
        // Opening it for writing tells whether we may write it and whether it is a disk file.
        Handle existing(openExisting(target, GENERIC_WRITE));
        // The test handle is closed at the end of this block, before the temporary file is
        // created.
        if (!existing.valid())
            throw FileError(describeFileError(kCannotWrite, target, lastErrno()));
        if (!isDiskFile(existing.get()))
            throw FileError(describeFileProblem(kCannotWrite, target, kNotRegular));
    }

    fs::path temp;
    int err = 0;
    // The temporary file is created in the target's directory, so the swap below stays on one
    // volume.
    Handle file(createTemporary(target, temp, err));
    if (!file.valid()) {
        if (err == ENOENT)
            throw FileError(describeFileProblem(kCannotWrite, target, "каталог не найден"));
        throw FileError(describeFileError(kCannotWrite, target, err));
    }
    // fail closes the handle first, because a handle opened with no sharing would make DeleteFileW
    // refuse the file. Its argument is evaluated before the lambda runs, so lastErrno() still
    // holds the failing call's error.
    auto fail = [&](int error) {
        file.close();
        DeleteFileW(temp.c_str());
        throw FileError(describeFileError(kCannotWrite, target, error));
    };
    if (!writeAll(file.get(), data))
        fail(lastErrno());
    // The new contents are flushed to the disk before the swap, so after a crash the target is
    // either the old file or the complete new one.
    if (!FlushFileBuffers(file.get()))
        fail(lastErrno());
    // The temporary file must be closed before ReplaceFileW or MoveFileExW can move it.
    if (!file.close())
        fail(lastErrno());
    // An existing file is swapped with ReplaceFileW, which carries the old file's attributes and
    // ACL over to the new one, and failures to merge those are ignored. A new file is moved into
    // place with MoveFileExW, and MOVEFILE_WRITE_THROUGH returns only once the move is flushed.
    const BOOL replaced =
        replacing ? ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                 REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                                 nullptr, nullptr)
                  : MoveFileExW(temp.c_str(), target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!replaced)
        fail(lastErrno());
}

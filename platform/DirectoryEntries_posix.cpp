/*
 * Lists a directory on POSIX with opendir and readdir. Each UTF-8 name is turned into
 * Windows-1251, with a flag for whether it could be. The kind comes from the type readdir reports;
 * only links and unknown types cost a stat.
 */
#include "platform/DirectoryEntries.h"

#include "base/Win1251.h"
#include "platform/NativePath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

EntryKind kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISDIR(mode))
        return EntryKind::Directory;
    return EntryKind::Other;
}

} // namespace

// readdir with the entry type it reports, so that large banks list without a stat per file.
int forEachDirectoryEntry(const std::string& directory,
                          const std::function<void(const DirectoryEntry& entry)>& visit) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(toNativePath(directory).c_str()),
                                                  closedir);
    // opendir sets errno when it fails; it is returned before any entry is visited.
    if (!dir)
        return errno;
    // One entry is reused for every name, and each field is set again before visit, so visit must
    // copy whatever it keeps.
    DirectoryEntry entry;
    while (const dirent* found = readdir(dir.get())) {
        if (std::strcmp(found->d_name, ".") == 0 || std::strcmp(found->d_name, "..") == 0)
            continue;
        entry.systemName = found->d_name;
        entry.name = win1251::fromUtf8(entry.systemName, &entry.hasWin1251Name);
        switch (found->d_type) {
        case DT_REG:
            entry.kind = EntryKind::File;
            break;
        case DT_DIR:
            entry.kind = EntryKind::Directory;
            break;
        case DT_LNK:
        case DT_UNKNOWN: {
            struct stat status {};
            // fstatat without AT_SYMLINK_NOFOLLOW follows a link. A link to a directory therefore
            // counts as a directory, and a link that leads nowhere fails and becomes Other.
            entry.kind = fstatat(dirfd(dir.get()), found->d_name, &status, 0) == 0
                             ? kindOf(status.st_mode)
                             : EntryKind::Other;
            break;
        }
        default:
            entry.kind = EntryKind::Other;
            break;
        }
        visit(entry);
    }
    return 0;
}

#include "platform/DirectoryEntries.h"

#include "base/Win1251.h"
#include "platform/NativePath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

// readdir with the entry type it reports, so that large banks list without a stat per file.
void forEachDirectoryEntry(
    const std::string& directory,
    const std::function<void(const std::string& name, bool isDirectory)>& visit) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(toNativePath(directory).c_str()),
                                                  closedir);
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        bool converted = false;
        const std::string name = win1251::fromUtf8(entry->d_name, &converted);
        if (!converted)
            continue;
        bool isDirectory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat status;
            isDirectory = fstatat(dirfd(dir.get()), entry->d_name, &status, 0) == 0 &&
                          S_ISDIR(status.st_mode);
        }
        visit(name, isDirectory);
    }
}

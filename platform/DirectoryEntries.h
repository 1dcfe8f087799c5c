// Listing one directory: the names of its entries and what each of them is.
#pragma once

#include <functional>
#include <string>

// What an entry is, symbolic links followed.
enum class EntryKind {
    File,      // a regular file
    Directory, // a directory
    Other,     // a FIFO, a device, a socket, a link that leads nowhere
};

struct DirectoryEntry {
    // The name in Windows-1251; valid only with hasWin1251Name, since no path built from a name
    // without that form could be opened again.
    std::string name;
    bool hasWin1251Name = false;
    // The name as the system gives it, for messages: UTF-8 (on POSIX, bytes that are not UTF-8
    // stay as they are).
    std::string systemName;
    EntryKind kind = EntryKind::Other;
};

// Calls visit for every entry of the directory (Windows-1251 path) but "." and "..", of any
// attributes. Returns 0, or the error (an errno value) when the directory cannot be read, which
// then yields no entries.
int forEachDirectoryEntry(const std::string& directory,
                          const std::function<void(const DirectoryEntry& entry)>& visit);

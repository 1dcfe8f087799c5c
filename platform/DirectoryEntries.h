// Listing one directory: the names of its entries and which of them are directories.
#pragma once

#include <functional>
#include <string>

// Calls visit(name, isDirectory) for every entry of the directory (Windows-1251 path) but "."
// and "..", of any attributes. A directory that cannot be read yields nothing; names without
// a Windows-1251 form are skipped, since no path built from them could be opened again.
// isDirectory follows symbolic links.
void forEachDirectoryEntry(
    const std::string& directory,
    const std::function<void(const std::string& name, bool isDirectory)>& visit);

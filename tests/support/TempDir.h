// A temporary directory for one test, removed with everything in it at the end.
#pragma once

#include "base/SafeFile.h"
#include "base/Win1251.h"
#include "platform/NativePath.h"

#include <filesystem>
#include <random>
#include <string>

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("vintor-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // The directory as a Windows-1251 path ending with the separator, like QPath.
    std::string qpath() const {
        std::string text;
        fromNativePath(path_, text);
        return text + kPathSeparator;
    }

    // Writes bytes to a file below the directory; the UTF-8 name may hold subdirectories.
    std::filesystem::path write(const std::string& utf8Name, const std::string& bytes) const {
        const std::filesystem::path file = path_ / toNativePath(win1251::fromUtf8(utf8Name));
        std::filesystem::create_directories(file.parent_path());
        writeFileAtomically(file, bytes);
        return file;
    }

    void makeDirectory(const std::string& utf8Name) const {
        std::filesystem::create_directories(path_ / toNativePath(win1251::fromUtf8(utf8Name)));
    }

private:
    std::filesystem::path path_;
};

// Windows-1251 bytes of a UTF-8 literal.
inline std::string cp(const std::string& utf8) {
    return win1251::fromUtf8(utf8);
}

// What the safe file tests share: a temporary directory and reading and writing plain files.
#pragma once

#include "base/SafeFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace safefiletest {

namespace fs = std::filesystem;

class Directory {
public:
    Directory() {
        std::random_device random;
        path_ = fs::temp_directory_path() /
                ("vintor-safe-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directory(path_);
    }
    ~Directory() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

inline void put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string get(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Everything in the directory but the names given: what a write left behind.
inline std::vector<std::string> leftovers(const fs::path& directory,
                                          const std::vector<std::string>& known) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end())
            names.push_back(name);
    }
    return names;
}

// One kind of target of a write, and what must come of it.
struct TargetCase {
    const char* what;
    // Prepares the directory; returns the path to write.
    std::function<fs::path(const Directory&)> prepare;
    // Empty: the write succeeds; else a text the error must hold.
    const char* error;
    // The names the directory must hold afterwards, nothing else.
    std::vector<std::string> names;
    // Checks the directory after the write.
    std::function<void(const Directory&)> check;
};

// Writes "new" to each case's target in a directory of its own, with the given permissions.
inline void writeEachTarget(const std::vector<TargetCase>& cases, fs::perms permissions) {
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.what);
        Directory directory;
        const fs::path target = c.prepare(directory);
        if (!*c.error) {
            writeFileAtomically(target, "new", permissions);
        } else {
            try {
                writeFileAtomically(target, "new", permissions);
                ADD_FAILURE() << "no error";
            } catch (const FileError& e) {
                EXPECT_THAT(e.what(), testing::HasSubstr(c.error));
                EXPECT_THAT(e.what(), testing::HasSubstr(target.filename().string()));
            }
        }
        c.check(directory);
        EXPECT_EQ(leftovers(directory.path(), c.names), std::vector<std::string>{});
    }
}

} // namespace safefiletest

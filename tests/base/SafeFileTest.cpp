// The safe file writer and reader: what each kind of target becomes, and what is left beside it.
#include "base/SafeFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

class Directory {
public:
    Directory() {
        std::string pattern = (fs::temp_directory_path() / "vintor-safe-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~Directory() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

void put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string get(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Everything in the directory but the names given: what a write left behind.
std::vector<std::string> leftovers(const fs::path& directory, std::vector<std::string> known) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end())
            names.push_back(name);
    }
    return names;
}

fs::perms permsOf(const fs::path& file) {
    return fs::symlink_status(file).permissions();
}

constexpr fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kGroupShared = kOwnerReadWrite | fs::perms::group_read | fs::perms::group_write;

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

TEST(SafeFile, EachKindOfTargetIsWrittenOrRefusedAndNothingIsLeftBeside) {
    const std::vector<TargetCase> cases = {
        {"a plain file: replaced, its permissions kept",
         [](const Directory& d) {
             put(d / "q.tmq", "old");
             fs::permissions(d / "q.tmq", kGroupShared);
             return d / "q.tmq";
         },
         "",
         {"q.tmq"},
         [](const Directory& d) {
             EXPECT_EQ(get(d / "q.tmq"), "new");
             EXPECT_EQ(permsOf(d / "q.tmq"), kGroupShared);
         }},
        {"a new file: created with the permissions asked for",
         [](const Directory& d) { return d / "new.reg"; },
         "",
         {"new.reg"},
         [](const Directory& d) {
             EXPECT_EQ(get(d / "new.reg"), "new");
             EXPECT_EQ(permsOf(d / "new.reg"), kOwnerReadWrite);
         }},
        {"a symbolic link: its target replaced, the link kept",
         [](const Directory& d) {
             fs::create_directory(d / "shared");
             put(d / "shared" / "target.tmq", "old");
             fs::permissions(d / "shared" / "target.tmq", kGroupShared);
             fs::create_symlink("shared/target.tmq", d / "link.tmq");
             fs::create_symlink("link.tmq", d / "link2.tmq");
             return d / "link2.tmq";
         },
         "",
         {"shared", "link.tmq", "link2.tmq"},
         [](const Directory& d) {
             EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d / "link2.tmq")));
             EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d / "link.tmq")));
             EXPECT_EQ(get(d / "shared" / "target.tmq"), "new");
             EXPECT_EQ(permsOf(d / "shared" / "target.tmq"), kGroupShared);
             EXPECT_EQ(leftovers(d / "shared", {"target.tmq"}), std::vector<std::string>{});
         }},
        {"a link to a file not yet there: the file is created where the link points",
         [](const Directory& d) {
             fs::create_symlink("later.tmq", d / "link.tmq");
             return d / "link.tmq";
         },
         "",
         {"link.tmq", "later.tmq"},
         [](const Directory& d) {
             EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d / "link.tmq")));
             EXPECT_EQ(get(d / "later.tmq"), "new");
         }},
        {"a read-only file: refused, even for a user who may write anything",
         [](const Directory& d) {
             put(d / "ro.tmq", "old");
             fs::permissions(d / "ro.tmq", fs::perms::owner_read | fs::perms::group_read);
             return d / "ro.tmq";
         },
         "только для чтения",
         {"ro.tmq"},
         [](const Directory& d) {
             EXPECT_EQ(get(d / "ro.tmq"), "old");
             EXPECT_EQ(permsOf(d / "ro.tmq"), fs::perms::owner_read | fs::perms::group_read);
         }},
        {"a directory: refused",
         [](const Directory& d) {
             fs::create_directory(d / "dir.tmq");
             put(d / "dir.tmq" / "inside", "x");
             return d / "dir.tmq";
         },
         "это каталог",
         {"dir.tmq"},
         [](const Directory& d) { EXPECT_EQ(get(d / "dir.tmq" / "inside"), "x"); }},
        {"a FIFO: refused without opening it",
         [](const Directory& d) {
             EXPECT_EQ(mkfifo((d / "pipe.tmq").c_str(), 0600), 0);
             return d / "pipe.tmq";
         },
         "это не обычный файл",
         {"pipe.tmq"},
         [](const Directory& d) { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(d / "pipe.tmq"))); }},
        {"a missing directory: refused",
         [](const Directory& d) { return d / "absent" / "q.tmq"; },
         "каталог не найден",
         {},
         [](const Directory&) {}},
    };
    const mode_t oldMask = umask(022);
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.what);
        Directory directory;
        const fs::path target = c.prepare(directory);
        if (!*c.error) {
            writeFileAtomically(target, "new", kOwnerReadWrite);
        } else {
            try {
                writeFileAtomically(target, "new", kOwnerReadWrite);
                ADD_FAILURE() << "no error";
            } catch (const FileError& e) {
                EXPECT_THAT(e.what(), HasSubstr(c.error));
                EXPECT_THAT(e.what(), HasSubstr(target.filename().string()));
            }
        }
        c.check(directory);
        EXPECT_EQ(leftovers(directory.path(), c.names), std::vector<std::string>{});
    }
    umask(oldMask);
}

TEST(SafeFile, ALoopOfLinksIsRefused) {
    Directory d;
    fs::create_symlink("b", d / "a");
    fs::create_symlink("a", d / "b");
    EXPECT_THROW(writeFileAtomically(d / "a", "x"), FileError);
    EXPECT_EQ(leftovers(d.path(), {"a", "b"}), std::vector<std::string>{});
}

TEST(SafeFile, LeftoverTemporaryFilesAreRecognisedAndRemoved) {
    Directory d;
    put(d / "registry.reg", "store");
    put(d / "registry.reg.tmp-abc123", "left by a killed writer");
    put(d / "registry.reg.tmp-abc", "not ours: too short");
    put(d / "other.reg.tmp-abc123", "another file's");
    fs::create_directory(d / "registry.reg.tmp-dir123");
    EXPECT_TRUE(isTemporaryFileOf(d / "registry.reg", "registry.reg.tmp-abc123"));
    EXPECT_FALSE(isTemporaryFileOf(d / "registry.reg", "registry.reg.tmp-abc"));
    EXPECT_FALSE(isTemporaryFileOf(d / "registry.reg", "other.reg.tmp-abc123"));

    removeTemporaryFiles(d / "registry.reg");
    EXPECT_EQ(leftovers(d.path(), {"registry.reg", "registry.reg.tmp-abc", "other.reg.tmp-abc123",
                                   "registry.reg.tmp-dir123"}),
              std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(d / "registry.reg.tmp-abc123"));
    EXPECT_EQ(get(d / "registry.reg"), "store");
}

TEST(SafeFile, ReadingTakesRegularFilesWithinTheLimitOnly) {
    Directory d;
    put(d / "small", std::string(1024, 'x'));
    put(d / "large", std::string(1025, 'x'));
    fs::create_symlink("small", d / "link");
    fs::create_directory(d / "dir");
    EXPECT_EQ(readWholeFile(d / "small", 1024).size(), 1024u);
    EXPECT_EQ(readWholeFile(d / "link", 1024).size(), 1024u);
    EXPECT_THAT([&] { readWholeFile(d / "large", 1024); },
                testing::ThrowsMessage<FileError>(
                    HasSubstr("\"" + (d / "large").string() + "\": файл больше 1 КБ")));
    EXPECT_THAT([&] { readWholeFile(d / "dir"); },
                testing::ThrowsMessage<FileError>(HasSubstr("это каталог")));
    EXPECT_THAT([&] { readWholeFile(d / "absent"); },
                testing::ThrowsMessage<FileError>(HasSubstr("не найден")));
}

} // namespace

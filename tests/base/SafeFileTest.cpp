// The safe file writer and reader: what each kind of target becomes, and what is left beside it.
#include "base/SafeFile.h"
#include "SafeFileFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace safefiletest;
using testing::HasSubstr;

namespace {

// New files in every case are asked for with owner read and write only.
constexpr fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;

// Each case gets a fresh directory from writeEachTarget. Refused cases must throw a FileError
// naming both the reason and the target file, and no case may leave a temporary file beside its
// target.
TEST(SafeFile, EachKindOfTargetIsWrittenOrRefusedAndNothingIsLeftBeside) {
    writeEachTarget(
        {
            {"a plain file: replaced",
             [](const Directory& d) {
                 put(d / "q.tmq", "old");
                 return d / "q.tmq";
             },
             "",
             {"q.tmq"},
             [](const Directory& d) { EXPECT_EQ(get(d / "q.tmq"), "new"); }},
            {"a new file: created",
             [](const Directory& d) { return d / "new.reg"; },
             "",
             {"new.reg"},
             [](const Directory& d) { EXPECT_EQ(get(d / "new.reg"), "new"); }},
            {"a read-only file: refused, even for a user who may write anything",
             [](const Directory& d) {
                 put(d / "ro.tmq", "old");
                 // The case must hold even where the process could write anyway, so the refusal
                 // has to come from the writer's own check of the permissions.
                 fs::permissions(d / "ro.tmq", fs::perms::owner_read | fs::perms::group_read);
                 return d / "ro.tmq";
             },
             "только для чтения",
             {"ro.tmq"},
             [](const Directory& d) {
                 EXPECT_EQ(get(d / "ro.tmq"), "old");
                 // Gives the owner write back so that removing the directory afterwards does not
                 // meet a read-only file.
                 fs::permissions(d / "ro.tmq", fs::perms::owner_write, fs::perm_options::add);
             }},
            {"a directory: refused",
             [](const Directory& d) {
                 // A directory with content must be refused and left with its file unchanged. In
                 // the next case the parent is missing, so the directory must stay empty.
                 fs::create_directory(d / "dir.tmq");
                 put(d / "dir.tmq" / "inside", "x");
                 return d / "dir.tmq";
             },
             "это каталог",
             {"dir.tmq"},
             [](const Directory& d) { EXPECT_EQ(get(d / "dir.tmq" / "inside"), "x"); }},
            {"a missing directory: refused",
             [](const Directory& d) { return d / "absent" / "q.tmq"; },
             "каталог не найден",
             {},
             [](const Directory&) {}},
        },
        kOwnerReadWrite);
}

// A temporary file is the target's name, ".tmp-" and a suffix. A six-character suffix counts, a
// three-character one does not, and another target's files never count.
TEST(SafeFile, LeftoverTemporaryFilesAreRecognisedAndRemoved) {
    Directory d;
    put(d / "registry.reg", "store");
    put(d / "registry.reg.tmp-abc123", "left by a killed writer");
    put(d / "registry.reg.tmp-abc", "not ours: too short");
    put(d / "other.reg.tmp-abc123", "another file's");
    // A directory that carries a temporary file's name.
    fs::create_directory(d / "registry.reg.tmp-dir123");
    EXPECT_TRUE(isTemporaryFileOf(d / "registry.reg", "registry.reg.tmp-abc123"));
    EXPECT_FALSE(isTemporaryFileOf(d / "registry.reg", "registry.reg.tmp-abc"));
    EXPECT_FALSE(isTemporaryFileOf(d / "registry.reg", "other.reg.tmp-abc123"));

    removeTemporaryFiles(d / "registry.reg");
    // Nothing but the known names may remain, so removing the temporaries must take
    // registry.reg.tmp-abc123 and leave the store's content alone.
    EXPECT_EQ(leftovers(d.path(), {"registry.reg", "registry.reg.tmp-abc", "other.reg.tmp-abc123",
                                   "registry.reg.tmp-dir123"}),
              std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(d / "registry.reg.tmp-abc123"));
    EXPECT_EQ(get(d / "registry.reg"), "store");
}

TEST(SafeFile, ReadingTakesRegularFilesWithinTheLimitOnly) {
    Directory d;
    // 1024 and 1025 bytes test the limit from both sides: a file of exactly the limit is read.
    put(d / "small", std::string(1024, 'x'));
    put(d / "large", std::string(1025, 'x'));
    fs::create_directory(d / "dir");
    EXPECT_EQ(readWholeFile(d / "small", 1024).size(), 1024u);
    // The message quotes the full path and states the limit in kilobytes.
    EXPECT_THAT([&] { readWholeFile(d / "large", 1024); },
                testing::ThrowsMessage<FileError>(
                    HasSubstr("\"" + (d / "large").string() + "\": файл больше 1 КБ")));
    // Without a limit argument, the directory and missing-file cases are still refused.
    EXPECT_THAT([&] { readWholeFile(d / "dir"); },
                testing::ThrowsMessage<FileError>(HasSubstr("это каталог")));
    EXPECT_THAT([&] { readWholeFile(d / "absent"); },
                testing::ThrowsMessage<FileError>(HasSubstr("не найден")));
}

} // namespace

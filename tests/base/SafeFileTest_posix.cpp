// The safe file writer on POSIX systems: permissions, symbolic links and FIFOs.
#include "SafeFileFixture.h"
#include "base/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace safefiletest;

namespace {

// Does not follow a link, so it reports the file's own bits; these tests call it only on regular
// files.
fs::perms permsOf(const fs::path& file) {
    return fs::symlink_status(file).permissions();
}

constexpr fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;
// Adds group write, which a umask of 022 strips from files created new.
constexpr fs::perms kGroupShared = kOwnerReadWrite | fs::perms::group_read | fs::perms::group_write;

// Sets umask to 022 so that new-file permissions are predictable, and restores the old mask at the
// end.
TEST(SafeFile, PermissionsLinksAndFifosOfTargets) {
    const mode_t oldMask = umask(022);
    writeEachTarget(
        {
            {"a plain file: replaced, its permissions kept",
             [](const Directory& d) {
                 put(d / "q.tmq", "old");
                 // After the replacement the group bits must still be there. Keeping them shows
                 // they are copied from the old file rather than made under the umask.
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
             [](const Directory& d) { EXPECT_EQ(permsOf(d / "new.reg"), kOwnerReadWrite); }},
            {"a symbolic link: its target replaced, the link kept",
             [](const Directory& d) {
                 // The chain link2.tmq to link.tmq to shared/target.tmq has relative targets, each
                 // read against its link's directory. The writer must follow both, replace only
                 // the final file with its permissions kept, and leave nothing in shared.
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
                 // A dangling link: the file must appear at the link's target beside it, and the
                 // link must stay a link.
                 fs::create_symlink("later.tmq", d / "link.tmq");
                 return d / "link.tmq";
             },
             "",
             {"link.tmq", "later.tmq"},
             [](const Directory& d) {
                 EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d / "link.tmq")));
                 EXPECT_EQ(get(d / "later.tmq"), "new");
             }},
            {"a read-only file: refused, its permissions kept",
             [](const Directory& d) {
                 put(d / "ro.tmq", "old");
                 fs::permissions(d / "ro.tmq", fs::perms::owner_read | fs::perms::group_read);
                 return d / "ro.tmq";
             },
             "только для чтения",
             {"ro.tmq"},
             [](const Directory& d) {
                 // A refused write must not change the file's permissions either.
                 EXPECT_EQ(permsOf(d / "ro.tmq"), fs::perms::owner_read | fs::perms::group_read);
             }},
            {"a FIFO: refused without opening it",
             [](const Directory& d) {
                 // Opening a FIFO for writing blocks until a reader appears, so the refusal must
                 // come before any open.
                 EXPECT_EQ(mkfifo((d / "pipe.tmq").c_str(), 0600), 0);
                 return d / "pipe.tmq";
             },
             "это не обычный файл",
             {"pipe.tmq"},
             [](const Directory& d) {
                 EXPECT_TRUE(fs::is_fifo(fs::symlink_status(d / "pipe.tmq")));
             }},
        },
        kOwnerReadWrite);
    // Restores the mask set at the start of the test.
    umask(oldMask);
}

// Two links pointing at each other can never reach a file. The write must throw and leave no
// temporary behind.
TEST(SafeFile, ALoopOfLinksIsRefused) {
    Directory d;
    fs::create_symlink("b", d / "a");
    fs::create_symlink("a", d / "b");
    EXPECT_THROW(writeFileAtomically(d / "a", "x"), FileError);
    EXPECT_EQ(leftovers(d.path(), {"a", "b"}), std::vector<std::string>{});
}

// The size limit is applied to the content behind the link.
TEST(SafeFile, ReadingFollowsALink) {
    Directory d;
    put(d / "small", std::string(1024, 'x'));
    fs::create_symlink("small", d / "link");
    EXPECT_EQ(readWholeFile(d / "link", 1024).size(), 1024u);
}

} // namespace

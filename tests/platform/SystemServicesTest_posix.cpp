// The real "system.ini" writer and program start where the system is not Windows.
#include "base/SafeFile.h"
#include "base/Win1251.h"
#include "platform/BootShell.h"
#include "platform/ProgramStart.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Each test points VINTOR_WINDIR at a "windows" directory inside its own temporary directory and
// removes it again afterwards. systemIniPath resolves there, as the first test checks.
class SystemIni : public testing::Test {
protected:
    void SetUp() override { setenv("VINTOR_WINDIR", (dir.path() / "windows").c_str(), 1); }
    void TearDown() override { unsetenv("VINTOR_WINDIR"); }
    TempDir dir;
};

TEST_F(SystemIni, WrittenInTheNamedDirectoryInUtf8KeepingTheRest) {
    EXPECT_EQ(systemIniPath(), dir.path() / "windows" / "system.ini");
    // The text passed to write is Win1251, but the file must hold UTF-8. A file made from nothing
    // gets CRLF lines.
    ASSERT_TRUE(BootShell::system().write(win1251::fromUtf8("/opt/vintor/Vintor \"Депо 1\"")));
    EXPECT_EQ(readWholeFile(systemIniPath()), "[boot]\r\nshell=/opt/vintor/Vintor \"Депо 1\"\r\n");

    // An existing file with LF lines keeps its line ends and its other entries, and only shell
    // changes.
    writeFileAtomically(systemIniPath(), "[boot]\nshell=old\nother=1\n");
    ASSERT_TRUE(BootShell::system().write("explorer.exe"));
    EXPECT_EQ(readWholeFile(systemIniPath()), "[boot]\nshell=explorer.exe\nother=1\n");
}

TEST_F(SystemIni, AnUnwritablePlaceIsReportedAsFailure) {
    // A regular file takes the directory's place, so the file cannot be created and write returns
    // false.
    writeFileAtomically(dir.path() / "windows", "a file where the directory should be");
    EXPECT_FALSE(BootShell::system().write("explorer.exe"));
}

TEST(ProgramStart, StartsTheProgramWithItsArgumentsAndNoShell) {
    TempDir dir;
    // The name holds ";" and "$(false)". A shell would cut or expand them, so a file that appears
    // under exactly this name shows that no shell ran.
    const std::filesystem::path target = dir.path() / "made by the started program; $(false)";
    ASSERT_TRUE(ProgramStart::system().start("/usr/bin/touch", {target.string()}));
    // start returns without waiting for the program, so this polls for at most 500 × 10 ms = 5 s.
    for (int i = 0; i < 500 && !std::filesystem::exists(target); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_FALSE(ProgramStart::system().start("/nonexistent/program", {}));
}

} // namespace

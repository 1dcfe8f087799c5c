// The real program start on Windows. The "system.ini" writer is not run here: it writes the
// machine's own "system.ini" in the Windows directory, which no test may change.
#include "base/Win1251.h"
#include "platform/ProgramStart.h"
#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(ProgramStart, StartsTheProgramWithItsArgumentsThroughTheShell) {
    TempDir dir;
    // A name with blanks, a quote-free Cyrillic part and a ";": it must arrive as one word.
    const std::filesystem::path target =
        dir.path() / toNativePath(win1251::fromUtf8("сделано запущенной программой; x"));
    std::string targetText;
    ASSERT_TRUE(fromNativePath(target, targetText));
    ASSERT_TRUE(ProgramStart::system().start("cmd.exe", {"/c", "mkdir", targetText}));
    for (int i = 0; i < 1000 && !std::filesystem::exists(target); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_FALSE(ProgramStart::system().start("C:\\nonexistent\\program.exe", {}));
}

} // namespace

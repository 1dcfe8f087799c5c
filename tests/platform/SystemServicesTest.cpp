// "system.ini" entries and command lines (the real services: SystemServicesTest_posix.cpp and
// SystemServicesTest_win.cpp).
#include "platform/ProfileText.h"
#include "platform/ProgramStart.h"

#include <gtest/gtest.h>

namespace {

// Each case gives the text before and the text setProfileEntry must return after setting shell=X
// in [boot]. Together they fix its rules: a new file gets CRLF lines; an existing file keeps its
// own line ends; a last line without an end gets one before anything is appended; section and key
// match in any case; and a replaced line is written out as plain "shell=X".
TEST(ProfileText, SetsTheShellEntryAsTheSystemCallDoes) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // The sixth case puts the new key straight after the section's last entry, so blank lines
    // between sections stay where they were.
    const std::vector<Case> cases = {
        {"missing file", "", "[boot]\r\nshell=X\r\n"},
        {"missing section, LF lines kept as LF", "[386Enh]\nwoafont=dosapp.fon\n",
         "[386Enh]\nwoafont=dosapp.fon\n[boot]\nshell=X\n"},
        {"last line without its end", "[drivers]\r\nwave=mmdrv.dll",
         "[drivers]\r\nwave=mmdrv.dll\r\n[boot]\r\nshell=X\r\n"},
        {"the key replaced in place, other keys and comments kept",
         "; comment\r\n[boot]\r\noemfonts.fon=vgaoem.fon\r\nshell=explorer.exe\r\n"
         "  ; keep me  \r\n[other]\r\nshell=not this\r\n",
         "; comment\r\n[boot]\r\noemfonts.fon=vgaoem.fon\r\nshell=X\r\n"
         "  ; keep me  \r\n[other]\r\nshell=not this\r\n"},
        {"section and key in another case", "[BOOT]\r\n  Shell = old \r\n",
         "[BOOT]\r\nshell=X\r\n"},
        {"the key added after the section's last entry, before its blank lines",
         "[boot]\r\na=1\r\n\r\n[next]\r\nb=2\r\n",
         "[boot]\r\na=1\r\nshell=X\r\n\r\n[next]\r\nb=2\r\n"},
        {"an empty section at the end", "[boot]", "[boot]\r\nshell=X\r\n"},
        {"a replaced last line keeps having no end", "[boot]\nshell=old", "[boot]\nshell=X"},
    };
    // Streaming the case name into the check means a failure report says which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(setProfileEntry(c.before, "boot", "shell", "X"), c.after) << c.name;
}

// The first shell= sits in another section and the next line starts with ";", so only the entry
// under [Boot] may match. That entry is found in any case, and blanks around its key and its value
// are dropped.
TEST(ProfileText, ReadsAnEntry) {
    const std::string text =
        "[other]\nshell=no\n[Boot]\n; shell=comment\n SHELL = C:\\Vintor.exe \n";
    EXPECT_EQ(profileEntry(text, "boot", "shell"), "C:\\Vintor.exe");
    EXPECT_EQ(profileEntry(text, "boot", "missing"), std::nullopt);
    EXPECT_EQ(profileEntry("", "boot", "shell"), std::nullopt);
}

// Each argument goes through commandLine and then back through splitCommandLine and must come out
// unchanged. The list covers an empty word, quotes, a tab, a trailing backslash and backslashes
// before a quote.
TEST(CommandLine, EveryArgumentArrivesWhole) {
    const std::vector<std::string> arguments = {
        "MashTest", "Депо 1", "", "say \"hi\"", "tab\there", "C:\\dir\\", "a\\\\\"b", "\\\\",
    };
    for (const std::string& argument : arguments) {
        // The program path has non-ASCII letters and forward slashes, and it must also survive the
        // round trip.
        const std::string utf8Program = "/opt/Программы/Vintor";
        const std::vector<std::string> words =
            splitCommandLine(commandLine(utf8Program, {argument, "next"}));
        EXPECT_EQ(words, (std::vector<std::string>{utf8Program, argument, "next"})) << argument;
    }
    // Words with no blank stay bare, a word with a blank is quoted, and a program path with a
    // blank is quoted too.
    EXPECT_EQ(commandLine("C:\\Vintor\\Vintor.exe", {"MashTest"}),
              "C:\\Vintor\\Vintor.exe MashTest");
    EXPECT_EQ(commandLine("C:\\Vintor.exe", {"Депо 1", "x"}), "C:\\Vintor.exe \"Депо 1\" x");
    EXPECT_EQ(commandLine("C:\\Program Files\\Vintor.exe", {}),
              "\"C:\\Program Files\\Vintor.exe\"");
    // Runs of blanks and tabs separate words, and a quoted part joins the text next to it ("b c"d
    // gives b cd). A bare "" gives an empty word, while trailing blanks give no word.
    EXPECT_EQ(splitCommandLine("  a\t\"b c\"d  \"\"  "),
              (std::vector<std::string>{"a", "b cd", ""}));
    // A doubled quote inside quotes gives one literal quote: "a""b" becomes a"b.
    EXPECT_EQ(splitCommandLine("\"a\"\"b\""), (std::vector<std::string>{"a\"b"}));
}

} // namespace

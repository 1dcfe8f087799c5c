// What the exam session runs for a table of "system.ini" files.
#include "tools/vintor-session/SessionCommand.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// sessionCommand takes the text of a system.ini and the station's path. It returns the words to
// run and a notice. The station is run only when [boot] shell= names the same file. Anything else
// gives the desktop session: silently for explorer.exe or a missing file or section, and with a
// notice for any other program, whether or not it exists.
TEST(SessionCommand, RunsOnlyTheStationOrTheUsualDesktop) {
    TempDir dir;
    // The directory name holds a space, so the shell= value must be quoted to stay one word.
    const std::filesystem::path station = dir.path() / "bin dir" / "Vintor";
    const std::filesystem::path other = dir.path() / "bin dir" / "Other";
    std::filesystem::create_directories(station.parent_path());
    // Both programs exist, so "another program" differs from the last case only in which file is
    // named.
    for (const auto& file : {station, other})
        writeFileAtomically(file, "program");
    const std::string stationQuoted = "\"" + station.string() + "\"";
    const std::vector<std::string> desktop = {kDesktopSession};

    struct Case {
        const char* name;
        std::string ini;
        std::vector<std::string> words;
        bool notice;
    };
    const std::vector<Case> cases = {
        {"the station with quoted arguments",
         "[boot]\r\nshell=" + stationQuoted + " \"Депо 1\" x\r\n",
         {station.string(), "Депо 1", "x"},
         false},
        {"the station without arguments",
         "[boot]\nshell=" + stationQuoted + "\n",
         {station.string()},
         false},
        {"the station through another path to the same file",
         "[boot]\nshell=\"" + (dir.path() / "bin dir" / "." / "Vintor").string() + "\" MashTest\n",
         {station.string(), "MashTest"},
         false},
        {"explorer.exe", "[boot]\r\nshell=Explorer.exe\r\n", desktop, false},
        {"missing file", "", desktop, false},
        {"missing section", "[drivers]\nshell=" + stationQuoted + "\n", desktop, false},
        {"another program", "[boot]\nshell=\"" + other.string() + "\" MashTest\n", desktop, true},
        {"a program that does not exist", "[boot]\nshell=/nonexistent/Vintor\n", desktop, true},
    };
    for (const Case& c : cases) {
        // For the station, the first word is the station path as given, not the spelling in the
        // ini. The third case goes through "." and still expects station.string().
        const SessionCommand command = sessionCommand(c.ini, station);
        EXPECT_EQ(command.words, c.words) << c.name;
        EXPECT_EQ(!command.notice.empty(), c.notice) << c.name;
    }
}

} // namespace

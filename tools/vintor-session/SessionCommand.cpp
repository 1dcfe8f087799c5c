/*
 * Turns the shell entry of the boot section in system.ini into the command the session runs. An
 * empty entry, or explorer.exe in any letter case, gives the desktop. An entry whose first word is
 * the same file as station keeps its arguments but runs station's path. Anything else gives the
 * desktop plus a notice.
 */
#include "tools/vintor-session/SessionCommand.h"

#include "base/Win1251.h"
#include "platform/ProfileText.h"
#include "platform/ProgramStart.h"

const char* const kDesktopSession = "x-session-manager";

namespace {

bool isDesktopEntry(const std::string& entry) {
    return entry.empty() || win1251::equalNoCase(entry, "explorer.exe");
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    // When equivalent reports an error, for example for a missing file, ec is set and false comes
    // back, so the entry does not count as the station.
    return std::filesystem::equivalent(a, b, ec);
}

} // namespace

SessionCommand sessionCommand(const std::string& iniText, const std::filesystem::path& station) {
    const std::string entry = profileEntry(iniText, "boot", "shell").value_or("");
    if (isDesktopEntry(entry))
        return {{kDesktopSession}, {}};
    std::vector<std::string> words = splitCommandLine(entry);
    if (words.empty() || !sameFile(words.front(), station))
        return {{kDesktopSession},
                "Запись shell в system.ini называет не программу экзамена, а \"" + entry +
                    "\": запускается обычный рабочий стол."};
    words.front() = station.string();
    return {words, {}};
}

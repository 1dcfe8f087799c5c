// vintor-session: the program of the exam session. It becomes the station when "system.ini"
// names it as the shell, and the usual desktop otherwise; the session ends with it.
#include "base/SafeFile.h"
#include "base/SystemError.h"
#include "platform/BootShell.h"
#include "tools/vintor-session/SessionCommand.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {

// Replaces this process by the command; returns only when it cannot be started.
void run(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    std::cerr << "vintor-session: не удаётся запустить " << words.front() << ": "
              << systemErrorText(errno) << std::endl;
}

} // namespace

int main() {
    std::string text;
    try {
        text = readWholeFile(systemIniPath());
    } catch (const FileError&) {
        // No "system.ini": the usual desktop.
    }
    // The station is installed beside this program.
    std::error_code ec;
    const std::filesystem::path station =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "Vintor";
    const SessionCommand command = sessionCommand(text, station);
    if (!command.notice.empty())
        std::cerr << "vintor-session: " << command.notice << std::endl;

    run(command.words);
    // The station could not start: the usual desktop rather than a session that ends at once
    // and logs in again.
    if (command.words.front() != kDesktopSession)
        run({kDesktopSession});
    return 1;
}

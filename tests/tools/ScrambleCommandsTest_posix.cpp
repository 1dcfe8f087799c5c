// vintor-bank scramble --all on a terminal: the progress line, rewritten in place.
#include "ScrambleCommandsTest.h"

#include <gmock/gmock.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct TerminalRun {
    int exitCode = -1;
    std::string output; // everything the terminal received, standard output and error
};

// Runs vintor-bank with a new pseudo-terminal as its standard input, output and error.
TerminalRun runOnTerminal(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    std::string program = VINTOR_BANK;
    argv.push_back(program.data());
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    TerminalRun run;
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) {
        ADD_FAILURE() << "forkpty failed";
        return run;
    }
    if (child == 0) {
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got > 0)
            run.output.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            break; // EIO once the child has closed its side
    }
    close(terminal);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

class ScrambleOnTerminal : public ScrambleBankFixture {};

// Each theme and file rewrites one line: the theme, "N из M", blanks over a longer line before;
// a long theme name is cut. The terminal turns the final line feed into CR LF.
TEST_F(ScrambleOnTerminal, ProgressLineShowsThemeAndCount) {
    const std::string longName = "Автоматическая локомотивная сигнализация и скоростемеры";
    add(longName + "/1.tmq", false);
    add("Сигналы/1.tmq", true);
    add("Сигналы/2.tmq", false);
    dir.makeDirectory("bank/Пустая");

    const TerminalRun run = runOnTerminal({"scramble", "--all", "--qpath", bank});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string cut = "Автоматическая локомотивная сигнализация и скорос…";
    EXPECT_EQ(run.output, "\r" + cut + ": 0 из 3" + "\r" + cut + ": 1 из 3" + "\rПустая: 1 из 3" +
                              std::string(44, ' ') +
                              "\rСигналы: 1 из 3\rСигналы: 2 из 3\rСигналы: 3 из 3\r\n");
}

// The error starts on a line of its own after the progress.
TEST_F(ScrambleOnTerminal, ErrorFollowsTheProgressOnANewLine) {
    add("А/1.tmq", false);
    dir.write("bank/Б/1.tmq", "");

    const TerminalRun run = runOnTerminal({"scramble", "--all", "--qpath", bank});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output,
                testing::StartsWith("\rА: 0 из 2\rА: 1 из 2\rБ: 1 из 2\r\nОшибка: Шифрование "
                                    "остановлено на файле"));
}

} // namespace

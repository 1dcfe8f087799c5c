/*
 * Runs a child through posix_spawn with its standard streams tied to files, never pipes.
 * runProcess makes a fresh temporary directory and writes the input there. It creates empty output
 * files, spawns and waits for the child, then reads both outputs back and removes the directory.
 * startProcess ties the streams to /dev/null and returns the pid, which the caller passes to
 * processRunning, killProcess and finally waitProcess.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn, so the child sees this process's environment as it is now, including
// setEnvironmentVariable changes.
extern char** environ;

namespace {

// Files standing in for the pipes, so that a child writing much output can never block.
struct Redirections {
    std::string input = "/dev/null";
    std::string out = "/dev/null";
    std::string err = "/dev/null";
};

// posix_spawn, not posix_spawnp, is used, so program is taken as a path and PATH is never
// searched; program is also argv[0].
pid_t spawn(const std::string& program, const std::vector<std::string>& arguments,
            const Redirections& files, const std::filesystem::path& directory = {}) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv points into words, which must stay alive until posix_spawn returns.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, files.input.c_str(), O_RDONLY, 0);
    // No O_CREAT: the output files must already exist, which runProcess ensures and /dev/null
    // always does.
    posix_spawn_file_actions_addopen(&actions, 1, files.out.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, files.err.c_str(), O_WRONLY | O_TRUNC, 0);
    if (!directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn reports failure through its return value, not errno.
    if (rc != 0)
        throw std::runtime_error("cannot start " + program);
    return pid;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input, const std::filesystem::path& workingDirectory) {
    std::string directory =
        (std::filesystem::temp_directory_path() / "vintor-child-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string itself and creates the directory.
    if (!mkdtemp(directory.data()))
        throw std::runtime_error("mkdtemp failed");
    const Redirections files{directory + "/in", directory + "/out", directory + "/err"};
    std::ofstream(files.input, std::ios::binary) << input;
    // Creates the empty output files that spawn opens without O_CREAT.
    std::ofstream(files.out, std::ios::binary).flush();
    std::ofstream(files.err, std::ios::binary).flush();

    ProcessResult result;
    result.exitCode = waitProcess(spawn(program, arguments, files, workingDirectory));
    result.out = slurp(files.out);
    result.err = slurp(files.err);
    std::filesystem::remove_all(directory);
    return result;
}

pid_t startProcess(const std::string& program, const std::vector<std::string>& arguments) {
    return spawn(program, arguments, Redirections{});
}

int waitProcess(pid_t pid) {
    int status = 0;
    // A wait interrupted by a signal is retried; any other error, such as a pid that is not our
    // child, gives -1.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A child ended by a signal, for example by killProcess, yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool processRunning(pid_t pid) {
    siginfo_t info{};
    // WNOWAIT leaves the child's state unreaped, so waitProcess can still collect it; si_pid stays
    // 0 while nothing has changed.
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

void killProcess(pid_t pid) {
    // SIGKILL cannot be caught, so the child gets no chance to clean up.
    kill(pid, SIGKILL);
}

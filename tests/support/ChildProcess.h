// Runs a program of ours as a child process for tests: arguments, standard input, outputs.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

struct ProcessResult {
    int exitCode = -1; // -1 when the child did not exit normally
    std::string out;   // standard output
    std::string err;   // standard error
};

// The exit code and both outputs of a run, to show in a failing check.
inline std::string shown(const ProcessResult& run) {
    return "exit " + std::to_string(run.exitCode) + "\nstdout:\n" + run.out + "stderr:\n" + run.err;
}

// Runs program with arguments (UTF-8, no shell), feeds it input on standard input and waits for
// it; directory, when given, is its working directory. The child inherits the environment,
// VINTOR_REGISTRY of a TempRegistry included. On Windows the outputs are read as text streams
// are there: each CR LF becomes LF.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input = {},
                         const std::filesystem::path& directory = {});

// Starts program without waiting; its standard input is empty, its outputs are discarded.
pid_t startProcess(const std::string& program, const std::vector<std::string>& arguments);
// Waits for a started child: its exit code, or -1 when it did not exit normally.
int waitProcess(pid_t pid);
// Whether a started child is still running; it stays waitable either way.
bool processRunning(pid_t pid);
// Ends a started child at once, as a crash or a power cut would; wait for it afterwards.
void killProcess(pid_t pid);

/*
 * Runs the writer program as several processes and makes them start together, using files in a
 * fresh temporary directory as a barrier. Each writer creates ready-N there once its driver is
 * loaded. The parent waits for all of them, then creates go and times the run until the last
 * writer exits. The failed-N reports and exit codes are then folded into one WritersOutcome, and
 * the directory is removed.
 */
#include "support/ResultWriters.h"

#include "support/ChildProcess.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

WritersOutcome runResultWriters(const std::string& writerProgram, const std::string& dbAlias,
                                const std::string& table, int writers, int tickets, int rows) {
    std::string pattern = (fs::temp_directory_path() / "vintor-writers-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string's own buffer, so pattern afterwards holds the
    // name of the created directory.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    const fs::path sync = pattern;

    std::vector<pid_t> pids;
    std::vector<bool> exited(static_cast<size_t>(writers), false);
    std::vector<int> exitCodes(static_cast<size_t>(writers), -1);
    for (int w = 0; w < writers; ++w)
        pids.push_back(startProcess(writerProgram,
                                    {dbAlias, table, std::to_string(w + 1), std::to_string(tickets),
                                     std::to_string(rows), sync.string()}));

    // Every writer has loaded its database driver (or given up) before any of them starts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (;;) {
        int waiting = 0;
        for (int w = 0; w < writers; ++w) {
            const size_t i = static_cast<size_t>(w);
            // A writer that is ready or already reaped no longer counts as waiting. One reaped
            // here has its exit code taken now, because waitpid gives it only once, and it is
            // skipped in the final wait below.
            if (exited[i] || fs::exists(sync / ("ready-" + std::to_string(w + 1))))
                continue;
            int status = 0;
            if (waitpid(pids[i], &status, WNOHANG) == pids[i]) {
                exited[i] = true;
                exitCodes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                continue;
            }
            ++waiting;
        }
        // After two minutes the barrier opens even if some writers never became ready.
        if (waiting == 0 || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    const auto start = std::chrono::steady_clock::now();
    std::ofstream(sync / "go").flush();
    for (int w = 0; w < writers; ++w) {
        const size_t i = static_cast<size_t>(w);
        if (!exited[i])
            exitCodes[i] = waitProcess(pids[i]);
    }
    WritersOutcome outcome;
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (int w = 0; w < writers; ++w) {
        const int exitCode = exitCodes[static_cast<size_t>(w)];
        std::ifstream report(sync / ("failed-" + std::to_string(w + 1)));
        int failed = 0;
        std::string error;
        // A missing or unreadable report makes the writer a bad exit. So does any exit code other
        // than 0 or 1, including the -1 set above when a process did not exit normally.
        const bool reported = static_cast<bool>(report >> failed);
        if (reported)
            std::getline(report >> std::ws, error);
        if (!reported || exitCode < 0 || exitCode > 1) {
            ++outcome.badExits;
            if (error.empty())
                error = "writer " + std::to_string(w + 1) + " did not finish its work";
        } else {
            outcome.failedAppends += failed;
        }
        if (outcome.firstError.empty() && !error.empty())
            outcome.firstError = error;
    }
    std::error_code ec;
    fs::remove_all(sync, ec);
    return outcome;
}

// Children through CreateProcessW: the command line quoted as Windows programs split it, the
// standard streams redirected to files, so that a child writing much output never blocks.
#include "support/ChildProcess.h"
#include "support/WideText.h"

#include "platform/ProgramStart.h"

#include <windows.h>

#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

// Handles of the children started and not yet waited for, by process id.
std::mutex childrenMutex;
// Each handle stays here until waitProcess removes and closes it; processRunning and killProcess
// find nothing for a pid missing from this map.
std::map<pid_t, HANDLE> children;

// An inheritable handle of file, or of the null device when file is empty.
HANDLE openStream(const std::filesystem::path& file, bool write) {
    // bInheritHandle is TRUE so the child, started with handle inheritance, receives these handles
    // as its standard streams.
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
    // Reading uses OPEN_EXISTING, so an input file must exist; writing uses CREATE_ALWAYS, which
    // truncates.
    const HANDLE handle =
        CreateFileW(file.empty() ? L"NUL" : file.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                    write ? CREATE_ALWAYS : OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open a standard stream of a child");
    return handle;
}

struct Streams {
    std::filesystem::path input;
    std::filesystem::path out;
    std::filesystem::path err;
};

// The executable is made absolute against this process's current directory, not against the
// child's working directory.
pid_t spawn(const std::string& program, const std::vector<std::string>& arguments,
            const Streams& files, const std::filesystem::path& directory) {
    const std::filesystem::path executable = std::filesystem::absolute(wide(program));
    std::wstring line = wide(commandLine(program, arguments));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = openStream(files.input, false);
    startup.hStdOutput = openStream(files.out, true);
    startup.hStdError = openStream(files.err, true);
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(
        executable.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
        directory.empty() ? nullptr : directory.c_str(), &startup, &process);
    // The parent's copies are closed at once; the child holds its own inherited ones.
    CloseHandle(startup.hStdInput);
    CloseHandle(startup.hStdOutput);
    CloseHandle(startup.hStdError);
    if (!started)
        throw std::runtime_error("cannot start " + program);
    // Only the process handle is kept; the thread handle is not needed.
    CloseHandle(process.hThread);
    const auto pid = static_cast<pid_t>(process.dwProcessId);
    const std::lock_guard lock(childrenMutex);
    // Registered under the lock, since other threads may look up or wait on children.
    children[pid] = process.hProcess;
    return pid;
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only a CR directly followed by LF is dropped: "a\r\nb\r" becomes "a\nb\r".
std::string withoutCarriageReturns(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    }
    return out;
}

} // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input, const std::filesystem::path& directory) {
    std::random_device random;
    // Two random numbers name the directory, so that concurrent runs are unlikely to collide.
    const std::filesystem::path files =
        std::filesystem::temp_directory_path() /
        ("vintor-child-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(files);
    const Streams streams{files / "in", files / "out", files / "err"};
    // The input file is written even when empty, because openStream opens it with OPEN_EXISTING.
    std::ofstream(streams.input, std::ios::binary) << input;

    ProcessResult result;
    result.exitCode = waitProcess(spawn(program, arguments, streams, directory));
    result.out = withoutCarriageReturns(slurp(streams.out));
    result.err = withoutCarriageReturns(slurp(streams.err));
    std::error_code ec;
    // The error code lets a failed removal pass silently instead of throwing after a finished run.
    std::filesystem::remove_all(files, ec);
    return result;
}

pid_t startProcess(const std::string& program, const std::vector<std::string>& arguments) {
    // Empty paths make openStream use NUL for all three streams.
    return spawn(program, arguments, Streams{}, {});
}

namespace {

HANDLE handleOf(pid_t pid) {
    const std::lock_guard lock(childrenMutex);
    const auto found = children.find(pid);
    return found == children.end() ? nullptr : found->second;
}

} // namespace

bool processRunning(pid_t pid) {
    const HANDLE handle = handleOf(pid);
    // A timeout of zero only polls: WAIT_TIMEOUT means not yet signalled, so still running.
    return handle && WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
}

void killProcess(pid_t pid) {
    // The child exits with code 1; its handle stays registered until waitProcess.
    if (const HANDLE handle = handleOf(pid))
        TerminateProcess(handle, 1);
}

// The entry is taken out under the lock, but the wait happens outside it, so other children can be
// used meanwhile.
int waitProcess(pid_t pid) {
    HANDLE handle = nullptr;
    {
        const std::lock_guard lock(childrenMutex);
        const auto found = children.find(pid);
        // An unknown or already waited pid gives -1.
        if (found == children.end())
            return -1;
        handle = found->second;
        children.erase(found);
    }
    DWORD code = 0;
    const bool exited =
        WaitForSingleObject(handle, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(handle, &code);
    CloseHandle(handle);
    // A failed wait or exit code query gives -1; the handle is closed either way.
    return exited ? static_cast<int>(code) : -1;
}

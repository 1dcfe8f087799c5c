// Starting a program with posix_spawn in a session of its own, so it outlives this process.
#include "platform/ProgramStart.h"

#include "base/Win1251.h"

#include <spawn.h>

// The child receives this process's environment unchanged.
extern char** environ;

namespace {

class SpawnProgramStart final : public ProgramStart {
public:
    bool start(const std::string& program, const std::vector<std::string>& arguments) override {
        // The arguments arrive in Windows-1251 and are passed on as UTF-8. The program itself also
        // becomes argv[0].
        std::vector<std::string> words{win1251::toUtf8(program)};
        for (const std::string& argument : arguments)
            words.push_back(win1251::toUtf8(argument));
        // argv points into the buffers of words, so words must stay alive and unchanged until
        // posix_spawn returns.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // POSIX_SPAWN_SETSID makes the child lead a new session.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        pid_t pid = 0;
        // posix_spawn, unlike posix_spawnp, does no PATH search, so a relative program name
        // resolves against the current directory. The pid is not kept and the child is never
        // waited for.
        const int result = posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        return result == 0;
    }
};

} // namespace

ProgramStart& ProgramStart::system() {
    static SpawnProgramStart start;
    return start;
}

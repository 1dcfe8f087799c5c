// Restart and switch-off through systemd: "systemctl reboot" and "systemctl poweroff".
#include "platform/Power.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

bool systemctl(const char* verb) {
    // posix_spawnp takes non-const argument strings, so the name is kept in a writable array.
    char program[] = "systemctl";
    char* argv[] = {program, const_cast<char*>(verb), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    // A wait cut short by a signal is retried; any other failure to wait counts as refused.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    // Only a normal exit with status 0 counts as accepted; an end by a signal does not.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class SystemdPower final : public Power {
public:
    bool restart() override { return systemctl("reboot"); }
    bool switchOff() override { return systemctl("poweroff"); }
};

} // namespace

Power& Power::system() {
    static SystemdPower power;
    return power;
}

// Restart and switch-off through ExitWindowsEx, after enabling the shutdown privilege that the
// process holds but does not have enabled (without it the request is refused).
#include "platform/Power.h"

#include <windows.h>

namespace {

void enableShutdownPrivilege() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", // SE_SHUTDOWN_NAME
                              &privileges.Privileges[0].Luid))
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
}

bool exitWindows(UINT flags) {
    enableShutdownPrivilege();
    return ExitWindowsEx(flags, SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_FLAG_PLANNED) != 0;
}

class WindowsPower final : public Power {
public:
    bool restart() override { return exitWindows(EWX_REBOOT); }
    bool switchOff() override { return exitWindows(EWX_SHUTDOWN); }
};

} // namespace

Power& Power::system() {
    static WindowsPower power;
    return power;
}

// "system.ini" in the Windows directory, through the profile call of the system (ANSI, so the
// Windows-1251 value is written as it is).
#include "platform/BootShell.h"

#include <windows.h>

namespace {

class WindowsBootShell final : public BootShell {
public:
    bool write(const std::string& value) override {
        return WritePrivateProfileStringA("boot", "shell", value.c_str(), "system.ini") != 0;
    }
};

} // namespace

BootShell& BootShell::system() {
    static WindowsBootShell shell;
    return shell;
}

std::filesystem::path systemIniPath() {
    wchar_t directory[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(directory, MAX_PATH);
    return std::filesystem::path(std::wstring(directory, length < MAX_PATH ? length : 0)) /
           "system.ini";
}

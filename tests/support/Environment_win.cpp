// Both the C runtime's copy of the environment (getenv) and the system's (what CreateProcess
// hands to a child) are changed.
#include "support/Environment.h"
#include "support/WideText.h"

#include <windows.h>

#include <cstdlib>

std::optional<std::string> environmentVariable(const std::string& name) {
    if (const wchar_t* value = _wgetenv(wide(name).c_str()))
        return narrow(value);
    return std::nullopt;
}

void setEnvironmentVariable(const std::string& name, const std::string& value) {
    _wputenv_s(wide(name).c_str(), wide(value).c_str());
    SetEnvironmentVariableW(wide(name).c_str(), wide(value).c_str());
}

void unsetEnvironmentVariable(const std::string& name) {
    _wputenv_s(wide(name).c_str(), L"");
    SetEnvironmentVariableW(wide(name).c_str(), nullptr);
}

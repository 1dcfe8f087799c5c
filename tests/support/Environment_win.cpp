// Both the C runtime's copy of the environment (getenv) and the system's (what CreateProcess
// hands to a child) are changed.
#include "support/Environment.h"

#include <windows.h>

#include <cstdlib>

namespace {

std::wstring wide(const std::string& utf8) {
    std::wstring text(utf8.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string narrow(const std::wstring& text) {
    std::string utf8(text.size() * 3, '\0');
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(static_cast<size_t>(length));
    return utf8;
}

} // namespace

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

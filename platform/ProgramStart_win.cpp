// Starting a program through the shell's "open" operation, shown normally, with its arguments
// as one parameter text quoted as Windows programs split it.
#include "platform/ProgramStart.h"

#include "base/Win1251.h"

#include <windows.h>

#include <shellapi.h>

namespace {

class ShellProgramStart final : public ProgramStart {
public:
    bool start(const std::string& program, const std::vector<std::string>& arguments) override {
        std::string parameters;
        for (const std::string& argument : arguments)
            parameters += (parameters.empty() ? "" : " ") + quoteArgument(argument);
        const std::u16string file = win1251::toUtf16(program);
        const std::u16string text = win1251::toUtf16(parameters);
        const HINSTANCE result =
            ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(file.c_str()),
                          text.empty() ? nullptr : reinterpret_cast<LPCWSTR>(text.c_str()), nullptr,
                          SW_SHOWNORMAL);
        return reinterpret_cast<INT_PTR>(result) > 32;
    }
};

} // namespace

ProgramStart& ProgramStart::system() {
    static ShellProgramStart start;
    return start;
}

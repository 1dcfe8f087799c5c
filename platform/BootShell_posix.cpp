// "system.ini" kept as a UTF-8 text file, written through the safe file writer.
#include "platform/BootShell.h"

#include "base/SafeFile.h"
#include "base/Win1251.h"
#include "platform/ProfileText.h"

#include <cstdlib>
#include <system_error>

namespace {

// The failure of any step below that throws is caught and reported as false.
class FileBootShell final : public BootShell {
public:
    bool write(const std::string& value) override {
        try {
            const std::filesystem::path file = systemIniPath();
            std::error_code ec;
            // A failure here only fills ec; a directory that cannot be made shows up when the file
            // is written.
            std::filesystem::create_directories(file.parent_path(), ec);
            std::string text;
            // A missing file, or one whose existence cannot be checked, starts from empty text, so
            // setProfileEntry adds both the section and the key.
            if (std::filesystem::exists(file, ec))
                text = readWholeFile(file);
            writeFileAtomically(file,
                                setProfileEntry(text, "boot", "shell", win1251::toUtf8(value)));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
};

} // namespace

BootShell& BootShell::system() {
    static FileBootShell shell;
    return shell;
}

std::filesystem::path systemIniPath() {
    // An empty variable counts as unset, so the next place is tried.
    if (const char* dir = std::getenv("VINTOR_WINDIR"); dir && *dir)
        return std::filesystem::path(dir) / "system.ini";
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "vintor" / "system.ini";
    const char* home = std::getenv("HOME");
    // Without HOME the path is relative to the working directory.
    return std::filesystem::path(home ? home : ".") / ".config" / "vintor" / "system.ini";
}

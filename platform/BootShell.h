// The "shell" entry of section "boot" of "system.ini": the program a workstation starts as its
// desktop.
#pragma once

#include "platform/Replaceable.h"

#include <filesystem>
#include <string>

class BootShell : public Replaceable<BootShell> {
public:
    virtual ~BootShell() = default;
    // Writes value (Windows-1251) as key "shell" of section "boot"; the file and the section
    // are created when missing, every other line is kept. False when it cannot be written.
    virtual bool write(const std::string& value) = 0;

    static BootShell& system();
};

// Where "system.ini" is: the Windows directory on Windows; elsewhere the directory named by
// VINTOR_WINDIR, else $XDG_CONFIG_HOME/vintor (~/.config/vintor).
std::filesystem::path systemIniPath();

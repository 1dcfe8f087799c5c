// What the exam session runs: the station as "system.ini" names it, or the usual desktop.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct SessionCommand {
    std::vector<std::string> words; // the program and its arguments, UTF-8
    std::string notice;             // why the usual desktop starts instead, or empty
};

// The usual desktop session of the system.
extern const char* const kDesktopSession;

// The command for the shell entry of section "boot" in iniText: the station with the arguments
// the entry gives when its program is the station's own file, else the usual desktop. An entry
// naming any other program is refused, so "system.ini" cannot choose what runs at login.
SessionCommand sessionCommand(const std::string& iniText, const std::filesystem::path& station);

// Entries of ".ini" files ("system.ini"): reading and replacing one key of one section.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text of an ".ini" file with key of section set to value, as WritePrivateProfileString
// writes it: the section is added at the end when missing, the key's line is replaced in place
// or added at the end of its section, every other line is kept byte for byte. Section and key
// names compare without regard to letter case; lines end as the file's first line ends.
std::string setProfileEntry(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);
// The value of key in section, without the blanks around it; nothing when there is none.
std::optional<std::string> profileEntry(std::string_view text, std::string_view section,
                                        std::string_view key);

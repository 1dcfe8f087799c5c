// Large synthetic question banks for the benchmarks.
#pragma once

#include <filesystem>

// Writes `questions` plain question files 1.tmq .. N.tmq (Windows-1251, CR LF, about 600
// bytes each, four variants) into directory, which is created.
void writeSyntheticTheme(const std::filesystem::path& directory, int questions);

// A bank of `themes` theme directories ("Тема 001", ...) with `perTheme` questions each and
// a null.bmp at the top.
void writeSyntheticBank(const std::filesystem::path& qpath, int themes, int perTheme);

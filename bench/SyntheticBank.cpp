/*
 * Writes synthetic question banks to disk. writeSyntheticBank creates the bank directory with a
 * two-byte null.bmp and one numbered theme directory per theme, and writeSyntheticTheme fills each
 * with numbered .tmq files whose text comes from questionText. Files are written in binary mode,
 * so the CR LF line ends and Windows-1251 bytes reach the disk unchanged, and a failed write
 * throws std::runtime_error.
 */
#include "bench/SyntheticBank.h"

#include "base/Win1251.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// The number appears twice, in the rule reference and in the question sentence, so each file
// differs; the UTF-8 literal is converted to Windows-1251 before it is written.
std::string questionText(int number) {
    const std::string n = std::to_string(number);
    return win1251::fromUtf8(
        "Текст\r\n"
        "\r\n"
        "1 3\r\n"
        "Правила технической эксплуатации железных дорог, пункт " +
        n +
        "\r\n"
        "\r\n"
        "Синтетический вопрос номер " +
        n +
        " о сигналах, тормозах и безопасности движения:\r\n"
        "какие из приведённых ниже действий машиниста являются правильными?\r\n"
        "\r\n"
        "Подать оповестительный сигнал и следить за показаниями светофоров\r\n"
        "\r\n"
        "Продолжать движение с установленной скоростью, не снижая её\r\n"
        "\r\n"
        "Снизить скорость и быть готовым остановиться перед препятствием\r\n"
        "\r\n"
        "Остановиться и сообщить дежурному по станции о случившемся\r\n");
}

void writeFile(const std::filesystem::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // A failed open leaves the stream bad, so the write does nothing and this check reports the
    // open failure too.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

void writeSyntheticTheme(const std::filesystem::path& directory, int questions) {
    std::filesystem::create_directories(directory);
    // Numbering starts at 1; a count of zero or less writes no files but still leaves the created
    // directory.
    for (int n = 1; n <= questions; ++n)
        writeFile(directory / (std::to_string(n) + ".tmq"), questionText(n));
}

void writeSyntheticBank(const std::filesystem::path& qpath, int themes, int perTheme) {
    std::filesystem::create_directories(qpath);
    writeFile(qpath / "null.bmp", "BM");
    for (int t = 1; t <= themes; ++t) {
        char name[16];
        // Zero-padded to three digits, so theme 7 is named "Тема 007"; the name is built as a
        // u8string so the Cyrillic prefix stays UTF-8 in the path.
        std::snprintf(name, sizeof name, "%03d", t);
        writeSyntheticTheme(
            qpath / std::filesystem::path(u8"Тема " + std::u8string(name, name + 3)), perTheme);
    }
}

#include "Bank.h"

#include "NativePath.h"
#include "Win1251.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Calls visit(entry, Windows-1251 name) for every entry of the directory. A directory that
// cannot be read yields nothing; names without a Windows-1251 form are skipped, since no
// path built from them could be opened again.
void forEachEntry(
    const std::string& directory,
    const std::function<void(const fs::directory_entry&, const std::string&)>& visit) {
    std::error_code ec;
    fs::directory_iterator it(toNativePath(directory), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name;
        if (fromNativePath(it->path().filename(), name))
            visit(*it, name);
    }
}

bool isDirectory(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_directory(ec);
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A question number: decimal digits only, within the range of a 32-bit integer.
bool parseQuestionNumber(const std::string& text, int32_t& number) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return ec == std::errc() && end == text.data() + text.size();
}

// A count: an optional sign and decimal digits, within the range of a 32-bit integer.
bool parseCount(const std::string& text, int32_t& number) {
    size_t start = text.size() > 1 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (start == text.size() || text.find_first_not_of("0123456789", start) != std::string::npos)
        return false;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    value = text[0] == '-' ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    number = static_cast<int32_t>(value);
    return true;
}

// Sorts in the Russian collation and drops names equal to one before them; of names that
// differ only in case the byte-wise smallest stays, so the outcome never depends on the
// order of the directory.
void sortUnique(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = win1251::compareRussian(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) {
                                return win1251::compareRussian(a, b) == 0;
                            }),
                names.end());
}

// Built by appending: GCC 12 warns wrongly (-Wrestrict) on the chain of + here.
std::string conversionError(const std::string& text, const std::string& countFile,
                            const std::string& theme) {
    std::string message = "\"";
    message += win1251::toUtf8(text);
    message += "\" не является целым числом (файл \"";
    message += win1251::toUtf8(countFile);
    message += "\" темы \"";
    message += win1251::toUtf8(theme);
    message += "\")";
    return message;
}

} // namespace

ThemeList ScanThemes(const std::string& qpath) {
    std::vector<std::string> names;
    forEachEntry(qpath, [&](const fs::directory_entry& entry, const std::string& name) {
        if (!name.empty() && name[0] != '.' && isDirectory(entry))
            names.push_back(name);
    });
    sortUnique(names);
    ThemeList themes;
    themes.reserve(names.size());
    for (std::string& name : names) {
        QuestionList questions = ListQuestionFiles(qpath, name);
        themes.push_back({std::move(name), std::move(questions)});
    }
    return themes;
}

QuestionList ListQuestionFiles(const std::string& qpath, const std::string& theme) {
    const std::string directory = qpath + theme + kPathSeparator;
    // Entries share the directory, so sorting the file names sorts the paths.
    std::vector<std::string> fileNames;
    forEachEntry(directory, [&](const fs::directory_entry& entry, const std::string& name) {
        int32_t number = 0;
        if (!endsWith(name, ".tmq") ||
            !parseQuestionNumber(name.substr(0, name.size() - 4), number))
            return;
        if (isDirectory(entry))
            return;
        std::string padded = std::to_string(number);
        if (padded.size() < 8)
            padded.insert(0, 8 - padded.size(), '0');
        fileNames.push_back(padded + ".tmq");
    });
    // Names of digits and ".tmq" only: their byte order is their order in the Russian
    // collation, and a byte comparison is far cheaper on banks of many thousand files.
    std::sort(fileNames.begin(), fileNames.end());
    fileNames.erase(std::unique(fileNames.begin(), fileNames.end()), fileNames.end());
    QuestionList list;
    list.reserve(fileNames.size());
    for (const std::string& fileName : fileNames)
        list.push_back(directory + fileName);
    return list;
}

CountScanResult ScanCounts(const std::string& qpath, const ThemeList& themes) {
    CountScanResult result;
    for (const Theme& theme : themes) {
        if (!result.Error.empty()) {
            result.QuestionsPerTicket += char(1);
            continue;
        }
        // Of several count files the first in name order counts, whatever the directory's order.
        std::string countFile;
        forEachEntry(qpath + theme.Name + kPathSeparator,
                     [&](const fs::directory_entry&, const std::string& name) {
                         if (endsWith(name, ".num") &&
                             (countFile.empty() || win1251::lessRussian(name, countFile)))
                             countFile = name;
                     });
        if (countFile.empty()) {
            result.QuestionsPerTicket += char(1);
            continue;
        }
        const std::string text = countFile.substr(0, countFile.find('.'));
        int32_t count = 0;
        if (!parseCount(text, count)) {
            result.Error = conversionError(text, countFile, theme.Name);
            result.QuestionsPerTicket += char(1);
            continue;
        }
        result.QuestionsPerTicket += static_cast<char>(static_cast<uint8_t>(count));
    }
    return result;
}

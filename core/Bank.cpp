/*
 * Reads a question bank from disk. Each subdirectory of the question directory whose name fits
 * Windows-1251 is a theme. Each regular file in it named by decimal digits and ".tmq" is a
 * question. Names stay in Windows-1251, and unusable entries are reported into an optional
 * SkippedEntries list, which describeSkipped turns into one message. Themes are sorted in Russian
 * collation with case-only duplicates dropped, and question paths are rebuilt with eight-digit
 * zero-padded numbers. ScanCounts takes the scanned ThemeList and reads each theme's count from
 * the name of a ".num" file, while questionBelowQPath makes a question path relative to the
 * question directory.
 */
#include "core/Bank.h"

#include "base/SystemError.h"
#include "base/Utf8.h"
#include "base/Win1251.h"
#include "platform/DirectoryEntries.h"
#include "platform/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A question number: decimal digits only, within the range of a 32-bit integer.
bool parseQuestionNumber(std::string_view text, int32_t& number) {
    // Empty text or any non-digit fails, so "-5" is not a number. from_chars then rejects values
    // above INT32_MAX, such as "3000000000".
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return ec == std::errc() && end == text.data() + text.size();
}

// Appends the listed file name of question n: the number zero-padded to eight digits, ".tmq".
void appendPaddedName(std::string& out, int32_t number) {
    // 16 characters hold any 32-bit value.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
    const size_t length = static_cast<size_t>(end - digits);
    // For example, 42 becomes "00000042.tmq". Numbers of nine or more digits get no padding.
    if (length < 8)
        out.append(8 - length, '0');
    out.append(digits, length);
    out += ".tmq";
}

std::string paddedName(int32_t number) {
    std::string name;
    appendPaddedName(name, number);
    return name;
}

// A count: an optional sign and decimal digits, within the range of a 32-bit integer.
bool parseCount(const std::string& text, int32_t& number) {
    // A lone "+" or "-" keeps start at 0 and then fails the digit check. "+7" starts at 1 and
    // gives 7.
    size_t start = text.size() > 1 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (start == text.size() || text.find_first_not_of("0123456789", start) != std::string::npos)
        return false;
    // Parsed into 64 bits, so that "-2147483648" can be negated before the range check.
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
// order of the directory. dropped(name, kept) hears of each name dropped.
template <typename Dropped> void sortUnique(std::vector<std::string>& names, Dropped dropped) {
    // Names equal in the collation fall back to byte order, which makes the order total and
    // deterministic.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = win1251::compareRussian(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    size_t kept = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        // Sorting has put collation-equal names next to each other, so comparing with the last
        // kept name is enough.
        if (kept > 0 && win1251::compareRussian(names[kept - 1], names[i]) == 0) {
            dropped(names[i], names[kept - 1]);
            continue;
        }
        if (kept != i)
            names[kept] = std::move(names[i]);
        ++kept;
    }
    names.resize(kept);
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

const char* const kNotWin1251 = "в имени есть символы, которых нет в кодировке Windows-1251";
const char* const kNotAFile = "это не обычный файл";

// A report path: the theme converted to UTF-8, a separator, then the entry's system name as given.
std::string below(const std::string& theme, const std::string& systemName) {
    return win1251::toUtf8(theme) + kPathSeparator + systemName;
}

void skip(SkippedEntries* skipped, std::string name, std::string reason) {
    if (skipped)
        skipped->push_back({std::move(name), std::move(reason)});
}

} // namespace

ThemeList ScanThemes(const std::string& qpath, SkippedEntries* skipped) {
    std::vector<std::string> names;
    forEachDirectoryEntry(qpath, [&](const DirectoryEntry& entry) {
        // Entries starting with "." and anything that is not a directory are ignored without a
        // report.
        if (entry.systemName[0] == '.' || entry.kind != EntryKind::Directory)
            return;
        if (entry.hasWin1251Name)
            names.push_back(entry.name);
        else
            skip(skipped, entry.systemName, std::string("папка не стала темой: ") + kNotWin1251);
    });
    sortUnique(names, [&](const std::string& dropped, const std::string& kept) {
        skip(skipped, win1251::toUtf8(dropped),
             "папка не стала темой: тема \"" + win1251::toUtf8(kept) +
                 "\" называется так же, если не различать строчные и заглавные буквы");
    });
    ThemeList themes;
    themes.reserve(names.size());
    for (std::string& name : names) {
        // Listed after deduplication, so the folders of dropped themes are never read.
        QuestionList questions = ListQuestionFiles(qpath, name, skipped);
        themes.push_back({std::move(name), std::move(questions)});
    }
    return themes;
}

QuestionList ListQuestionFiles(const std::string& qpath, const std::string& theme,
                               SkippedEntries* skipped) {
    // qpath is joined without adding a separator, so it must already end with one.
    const std::string directory = qpath + theme + kPathSeparator;
    std::vector<int32_t> numbers;
    const int error = forEachDirectoryEntry(directory, [&](const DirectoryEntry& entry) {
        // Only ".tmq" names are looked at, so unrelated files are passed over without a report.
        if (!endsWith(entry.systemName, ".tmq") || entry.kind == EntryKind::Directory)
            return;
        if (!entry.hasWin1251Name) {
            skip(skipped, below(theme, entry.systemName), std::string("не вопрос: ") + kNotWin1251);
            return;
        }
        int32_t number = 0;
        // "0042.tmq" and "42.tmq" give the same number, which unique merges below. A bare ".tmq"
        // or a non-digit stem is ignored silently.
        if (!parseQuestionNumber(std::string_view(entry.name).substr(0, entry.name.size() - 4),
                                 number))
            return;
        // A name that parses but belongs to anything other than a regular file or a directory is
        // reported.
        if (entry.kind == EntryKind::File)
            numbers.push_back(number);
        else
            skip(skipped, below(theme, entry.systemName), std::string("не вопрос: ") + kNotAFile);
    });
    // A missing theme directory is not reported; any other read error is.
    if (error != 0 && error != ENOENT)
        skip(skipped, win1251::toUtf8(theme),
             "вопросы темы не прочитаны: " + systemErrorText(error));
    // The list is sorted by its file names: numbers of up to eight digits (zero-padded) in
    // numeric order, longer ones by their digits. For these names of digits and ".tmq" the
    // byte order is the order of the Russian collation.
    std::sort(numbers.begin(), numbers.end(), [](int32_t a, int32_t b) {
        // Below 100000000 each padded name has exactly eight digits, so numeric order equals name
        // order. Otherwise names compare by bytes: 1000000000 comes before 200000000.
        if (a < 100000000 && b < 100000000)
            return a < b;
        return paddedName(a) < paddedName(b);
    });
    // Equal numbers are adjacent after the sort, so unique leaves each number once.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QuestionList list;
    list.reserve(numbers.size());
    for (int32_t number : numbers) {
        std::string& entry = list.emplace_back();
        entry.reserve(directory.size() + 16);
        entry += directory;
        appendPaddedName(entry, number);
    }
    return list;
}

CountScanResult ScanCounts(const std::string& qpath, const ThemeList& themes) {
    CountScanResult result;
    for (const Theme& theme : themes) {
        // After the first error, every later theme gets a count of 1 without being read.
        if (!result.Error.empty()) {
            result.QuestionsPerTicket += char(1);
            continue;
        }
        // Of several count files the first in name order counts, whatever the directory's order.
        std::string countFile;
        forEachDirectoryEntry(
            qpath + theme.Name + kPathSeparator, [&](const DirectoryEntry& entry) {
                if (!endsWith(entry.systemName, ".num"))
                    return;
                if (!entry.hasWin1251Name || entry.kind != EntryKind::File) {
                    skip(&result.skipped, below(theme.Name, entry.systemName),
                         std::string("не файл числа вопросов: ") +
                             (entry.hasWin1251Name ? kNotAFile : kNotWin1251));
                    return;
                }
                // Of several ".num" files, the smallest name in Russian collation is chosen.
                if (countFile.empty() || win1251::lessRussian(entry.name, countFile))
                    countFile = entry.name;
            });
        if (countFile.empty()) {
            result.QuestionsPerTicket += char(1);
            continue;
        }
        // The count is the name up to its first dot: "12.num" gives "12", and "+3.x.num" gives
        // "+3".
        const std::string text = countFile.substr(0, countFile.find('.'));
        int32_t count = 0;
        if (!parseCount(text, count)) {
            result.Error = conversionError(text, countFile, theme.Name);
            result.QuestionsPerTicket += char(1);
            continue;
        }
        // One byte per theme holds the low eight bits of the count; for example, 300 gives 44 and
        // -1 gives 255.
        result.QuestionsPerTicket += static_cast<char>(static_cast<uint8_t>(count));
    }
    return result;
}

// Lists at most limit entries, one per line with control characters escaped, then a count of the
// rest. For example, 12 entries with a limit of 10 end with "... и ещё 2".
std::string describeSkipped(const SkippedEntries& skipped, size_t limit) {
    if (skipped.empty())
        return {};
    std::string text = "В банке вопросов пропущено:";
    for (size_t i = 0; i < skipped.size() && i < limit; ++i)
        text += "\n\"" + utf8::escapeControls(skipped[i].name) + "\": " + skipped[i].reason;
    if (skipped.size() > limit)
        text += "\n... и ещё " + std::to_string(skipped.size() - limit);
    return text;
}

// Returns qpath unchanged if it cannot be made absolute or converted back. Otherwise it returns
// the normalised absolute path with one trailing separator.
std::string absoluteQPath(const std::string& qpath) {
    std::error_code ec;
    const std::filesystem::path native = std::filesystem::absolute(toNativePath(qpath), ec);
    std::string absolute;
    if (ec || !fromNativePath(native.lexically_normal(), absolute))
        return qpath;
    if (absolute.empty() || absolute.back() != kPathSeparator)
        absolute += kPathSeparator;
    return absolute;
}

std::string questionBelowQPath(const std::string& qpath, const std::string& entry) {
    const std::string file = UnpadQuestPath(entry);
    // A relative or unnormalised question directory would otherwise cut the wrong characters.
    const std::string directory = absoluteQPath(qpath);
    std::string below;
    // The directory is cut off only when it is a proper prefix. Otherwise qpath's own length is
    // cut, or the whole path is kept when it is no longer than qpath.
    if (file.size() > directory.size() && file.compare(0, directory.size(), directory) == 0)
        below = file.substr(directory.size());
    else
        below = file.size() > qpath.size() ? file.substr(qpath.size()) : file;
    // Every separator becomes a backslash, whatever the platform.
    std::replace(below.begin(), below.end(), kPathSeparator, '\\');
    return below;
}

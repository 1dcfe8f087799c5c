/*
 * Reads and rewrites ini text as a list of lines, each kept with its own line end, so a rewrite
 * touches only the line it sets. Headers and key lines are recognised with blanks trimmed, and
 * names compare without regard to Windows-1251 letter case. setProfileEntry finds the first
 * section of the name. It then replaces that section's first matching key, or inserts the entry
 * after the section's last non-blank line. A missing section is appended at the end. profileEntry
 * returns the first matching key met in text order.
 */
#include "platform/ProfileText.h"

#include "base/Win1251.h"

#include <vector>

namespace {

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    // Example: "  a b " gives first 2 and last 4, so the result is "a b".
    return text.substr(first, last - first + 1);
}

struct Line {
    std::string_view text; // without its line end
    std::string_view end;  // "\r\n", "\n" or nothing (the last line)
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        if (newline == std::string_view::npos) {
            lines.push_back({text, {}});
            break;
        }
        // A CR just before the LF belongs to the line end. Example: "a\r\nb" gives "a" with end
        // "\r\n", then "b" with no end.
        const bool cr = newline > 0 && text[newline - 1] == '\r';
        lines.push_back({text.substr(0, newline - cr), text.substr(newline - cr, 1 + cr)});
        text.remove_prefix(newline + 1);
    }
    return lines;
}

// The name of a section header "[name]", or nothing when the line is none.
std::optional<std::string_view> sectionOf(std::string_view line) {
    line = trimmed(line);
    // A header needs an opening bracket and a closing one after it; any text after the first ']'
    // is ignored.
    if (line.size() < 2 || line.front() != '[')
        return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

// The key of an entry line "key=value"; nothing for comments and other lines.
std::optional<std::string_view> keyOf(std::string_view line) {
    const std::string_view text = trimmed(line);
    // A line starting with ';' is a comment even when it holds '='.
    if (text.empty() || text.front() == ';')
        return std::nullopt;
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return trimmed(text.substr(0, equals));
}

bool sameName(std::string_view a, std::string_view b) {
    return win1251::equalNoCase(a, b);
}

} // namespace

std::string setProfileEntry(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
    std::vector<Line> lines = splitLines(text);
    // New lines end as the first line does; text whose first line has no end gets CRLF.
    const std::string_view newline =
        lines.empty() || lines.front().end.empty() ? std::string_view("\r\n") : lines.front().end;
    const std::string entry = std::string(key) + "=" + std::string(value);

    // The first section of that name: its header line and the line after its last entry.
    size_t header = lines.size();
    // The loop stops at the first matching header, so later sections of the same name are left
    // alone.
    for (size_t i = 0; i < lines.size() && header == lines.size(); ++i) {
        if (const auto name = sectionOf(lines[i].text); name && sameName(*name, section))
            header = i;
    }
    std::optional<size_t> replace;
    size_t insertAt = lines.size();
    if (header < lines.size()) {
        insertAt = header + 1;
        // The scan stops at the next header. insertAt moves past non-blank lines only, so blank
        // lines before the next section stay after the new entry. Example: a header at 0, an entry
        // at 1, a blank at 2 and a header at 3 give insertAt 2.
        for (size_t i = header + 1; i < lines.size() && !sectionOf(lines[i].text); ++i) {
            if (const auto lineKey = keyOf(lines[i].text); lineKey && sameName(*lineKey, key)) {
                replace = i;
                break;
            }
            if (!trimmed(lines[i].text).empty())
                insertAt = i + 1;
        }
    }

    // Lines are kept with their own ends; only a last line without one gets an end, and only
    // when something follows it.
    const bool appending = header == lines.size() || (!replace && insertAt == lines.size());
    std::string result;
    auto put = [&](std::string_view line, std::string_view end) {
        result += line;
        result += end.empty() ? newline : end;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        // The entry goes before the line at insertAt; this happens only when insertAt falls inside
        // the text.
        if (!replace && header < lines.size() && i == insertAt)
            put(entry, {});
        const std::string_view text = replace && i == *replace ? entry : lines[i].text;
        // The last line keeps its missing end only when nothing is added after it; otherwise put
        // gives it the file's line end.
        if (i + 1 == lines.size() && lines[i].end.empty() && !appending)
            result += text;
        else
            put(text, lines[i].end);
    }
    // A missing section is appended with the entry right after its header.
    if (header == lines.size()) {
        put(std::string("[").append(section).append("]"), {});
        put(entry, {});
    } else if (!replace && insertAt == lines.size()) {
        // The section runs to the end of the text and has no such key, so the entry closes the
        // text.
        put(entry, {});
    }
    return result;
}

std::optional<std::string> profileEntry(std::string_view text, std::string_view section,
                                        std::string_view key) {
    bool inSection = false;
    for (const Line& line : splitLines(text)) {
        if (const auto name = sectionOf(line.text)) {
            // Each header sets inSection anew, so every section of that name is searched.
            inSection = sameName(*name, section);
        } else if (inSection) {
            if (const auto lineKey = keyOf(line.text); lineKey && sameName(*lineKey, key)) {
                const std::string_view entry = trimmed(line.text);
                // The value is everything after the first '=', trimmed, so it may itself hold '=';
                // "k = a=b " gives "a=b".
                return std::string(trimmed(entry.substr(entry.find('=') + 1)));
            }
        }
    }
    return std::nullopt;
}

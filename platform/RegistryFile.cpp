/*
 * Reads and writes the portable registry store as .reg text and keeps its keys in a tree where
 * names compare by foldName. parseStore removes a byte order mark, converting UTF-16LE text to
 * UTF-8 first, and then Parser splits the text into lines. Parser checks the header, then builds
 * the tree through makeKey and setValue as it meets section and value lines. Any damage throws
 * RegistryError through damaged, naming the file and a 1-based line. formatStore walks the tree in
 * order of folded names and writes each value as a quoted string, a dword or a wrapped hex list,
 * in the syntax Parser reads.
 */
#include "platform/RegistryFile.h"

#include "base/CaseFolding.h"
#include "base/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace registry {

namespace {

// The first non-blank line of a store must equal this after trimming, and formatStore writes it
// first.
const std::string_view kHeader = "Windows Registry Editor Version 5.00";
// Every section path must begin with this name, compared case-folded. It is also the name of the
// root StoredKey.
const std::string_view kRootName = "HKEY_LOCAL_MACHINE";

// --- UTF-8 and UTF-16 -----------------------------------------------------------------------

bool isControl(char32_t cp) {
    // C0 controls, DEL and C1 controls. None of them may stand in a quoted string or in a name.
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// REG_SZ data (UTF-16LE with its terminating NUL) from UTF-8 text; nothing for malformed text.
std::optional<std::vector<unsigned char>> stringData(std::string_view utf8) {
    std::vector<unsigned char> data;
    auto unit = [&](char32_t u) {
        data.push_back(static_cast<unsigned char>(u & 0xFF));
        data.push_back(static_cast<unsigned char>(u >> 8));
    };
    for (size_t pos = 0; pos < utf8.size();) {
        const auto cp = utf8::decode(utf8, pos);
        if (!cp)
            return std::nullopt;
        // A code point above U+FFFF becomes a surrogate pair. For U+1F600, 0x1F600 - 0x10000 =
        // 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (*cp >= 0x10000) {
            unit(0xD800 + ((*cp - 0x10000) >> 10));
            unit(0xDC00 + ((*cp - 0x10000) & 0x3FF));
        } else {
            unit(*cp);
        }
    }
    // quotableText requires exactly this single closing NUL.
    unit(0);
    return data;
}

// UTF-8 text of REG_SZ data when it can stand between quotes: whole UTF-16 units, one NUL at
// the end and nowhere else, no control character, surrogates in pairs.
std::optional<std::string> quotableText(const std::vector<unsigned char>& data) {
    // Data refused here is written by formatValue in the hex(1) form instead.
    if (data.size() < 2 || data.size() % 2 != 0 || data[data.size() - 1] != 0 ||
        data[data.size() - 2] != 0)
        return std::nullopt;
    std::string text;
    // The final NUL is excluded from the count, so a NUL at any earlier place fails below.
    const size_t units = data.size() / 2 - 1;
    auto unitAt = [&](size_t i) -> char32_t { return data[2 * i] | (data[2 * i + 1] << 8); };
    for (size_t i = 0; i < units; ++i) {
        char32_t cp = unitAt(i);
        // A high surrogate followed by a low one joins into one code point and skips the low unit.
        // Any other surrogate refuses the text.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units && unitAt(i + 1) >= 0xDC00 &&
            unitAt(i + 1) <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            return std::nullopt;
        }
        if (cp == 0 || isControl(cp))
            return std::nullopt;
        utf8::append(text, cp);
    }
    return text;
}

// Every parse error passes through here. Callers give a 1-based line, and the message is Russian
// UTF-8.
[[noreturn]] void damaged(const std::string& fileName, size_t line, const std::string& what) {
    throw RegistryError("Файл реестра \"" + fileName + "\" повреждён, строка " +
                        std::to_string(line) + ": " + what);
}

std::string hexUnit(char32_t unit) {
    char text[8];
    // Four uppercase hex digits: 0xD83D gives "D83D".
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(unit));
    return text;
}

// UTF-8 text of a whole file given in UTF-16LE (after its byte order mark). A surrogate without
// its pair or an odd last byte is damage, reported with its line.
std::string utf16FileToUtf8(std::string_view bytes, const std::string& fileName) {
    std::string out;
    size_t line = 1;
    auto unitAt = [&](size_t i) -> char32_t {
        // The bytes are cast to unsigned char so that values of 0x80 and above do not sign-extend.
        return static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unitAt(i);
        // The check i + 3 < size makes sure both bytes of the following unit exist before it is
        // read as a low surrogate.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size() && unitAt(i + 2) >= 0xDC00 &&
            unitAt(i + 2) <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            i += 2;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            damaged(fileName, line, "непарный суррогат UTF-16 " + hexUnit(cp));
        }
        // Newlines are counted during the conversion so that a damage message names the line where
        // the surrogate stands.
        if (cp == '\n')
            ++line;
        utf8::append(out, cp);
    }
    // The loop leaves out an odd final byte. It is reported only after the rest has converted, on
    // the last line.
    if (bytes.size() % 2 != 0)
        damaged(fileName, line, "файл в UTF-16 обрывается на половине символа");
    return out;
}

// Why string data of REG_SZ or REG_EXPAND_SZ is not UTF-16 text; empty when it is.
std::string utf16DataProblem(const std::vector<unsigned char>& data) {
    // Unlike quotableText, this allows NULs, control characters and a missing terminating NUL.
    // Only an odd length and lone surrogates are refused.
    if (data.size() % 2 != 0)
        return "нечётное число байтов в строке UTF-16";
    const size_t units = data.size() / 2;
    auto unitAt = [&](size_t i) -> char32_t { return data[2 * i] | (data[2 * i + 1] << 8); };
    for (size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units && unitAt(i + 1) >= 0xDC00 &&
            unitAt(i + 1) <= 0xDFFF)
            ++i;
        else if (unit >= 0xD800 && unit <= 0xDFFF)
            return "непарный суррогат UTF-16 " + hexUnit(unit);
    }
    return {};
}

// The number of characters of UTF-8 text; bytes that are not UTF-8 count one each.
size_t characterCount(std::string_view text) {
    size_t count = 0;
    // The count is compared with the kMax...Length limits, which are counted in characters, not
    // bytes.
    for (size_t pos = 0; pos < text.size(); ++count)
        utf8::decode(text, pos);
    return count;
}

// --- Names ------------------------------------------------------------------------------------

bool hasControlOrBadUtf8(std::string_view name) {
    // Stops at the first sequence that does not decode or that decodes to a control character. An
    // empty name passes.
    for (size_t pos = 0; pos < name.size();) {
        const auto cp = utf8::decode(name, pos);
        if (!cp || isControl(*cp))
            return true;
    }
    return false;
}

// --- Parsing ----------------------------------------------------------------------------------

class Parser {
public:
    // Splits at '\n' and drops one '\r' before it, so CRLF and LF text read alike. The lines are
    // views into text, which must outlive the Parser. Because of start <= size, text ending in
    // '\n' gives a final empty line, and empty text gives one empty line.
    Parser(std::string_view text, const std::string& fileName) : fileName_(fileName) {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            lines_.push_back(line);
            start = end + 1;
        }
    }

    StoredKey parse() {
        StoredKey root;
        root.name = std::string(kRootName);
        size_t i = 0;
        while (i < lines_.size() && trim(lines_[i]).empty())
            ++i;
        if (i == lines_.size() || trim(lines_[i]) != kHeader)
            fail(i < lines_.size() ? i : 0, "нет заголовка \"" + std::string(kHeader) + "\"");
        // current stays null until the first section, so a value before any section fails in
        // value(). The pointer stays valid while later sections add keys, because each key is held
        // through a unique_ptr in the map.
        StoredKey* current = nullptr;
        for (++i; i < lines_.size(); ++i) {
            const std::string_view line = trim(lines_[i]);
            // Lines beginning with ';' are comments.
            if (line.empty() || line.front() == ';')
                continue;
            if (line.front() == '[')
                current = &section(root, line, i);
            else if (line.front() == '"' || line.front() == '@')
                i = value(current, i);
            else
                fail(i, "непонятная строка");
        }
        return root;
    }

private:
    static std::string_view trim(std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
            s.remove_suffix(1);
        return s;
    }

    [[noreturn]] void fail(size_t index, const std::string& what) const {
        // index counts lines_ from 0, while messages count lines from 1.
        damaged(fileName_, index + 1, what);
    }

    StoredKey& section(StoredKey& root, std::string_view line, size_t index) {
        if (line.back() != ']')
            fail(index, "нет закрывающей скобки \"]\"");
        std::string_view path = line.substr(1, line.size() - 2);
        // Deleting a section with "[-...]", as a .reg import could, is refused.
        if (!path.empty() && path.front() == '-')
            fail(index, "удаление раздела в файле хранилища недопустимо");
        const size_t slash = path.find('\\');
        // The first name must be the root name in any letter case. "[]" fails here because its
        // empty name is not the root.
        if (foldName(path.substr(0, slash)) != foldName(kRootName))
            fail(index, "раздел вне HKEY_LOCAL_MACHINE");
        std::vector<std::string> names;
        // "[HKEY_LOCAL_MACHINE]" leaves names empty and selects the root itself.
        // "[HKEY_LOCAL_MACHINE\]" leaves an empty path after the slash, which yields no names and
        // fails.
        if (slash != std::string_view::npos &&
            (!splitKeyPath(path.substr(slash + 1), names) || names.empty()))
            fail(index, "недопустимое имя раздела");
        bool created = false;
        // A section repeated for the same key, in any case, merges into the key made first.
        return makeKey(root, names, created);
    }

    // Reads a quoted text starting at pos (just after the opening quote) up to its closing
    // quote; "\" takes the next character as it is.
    std::string quoted(std::string_view line, size_t& pos, size_t index) const {
        std::string text;
        // A backslash as the last character of the line is kept as it is, and then the missing
        // closing quote fails.
        while (pos < line.size() && line[pos] != '"') {
            if (line[pos] == '\\' && pos + 1 < line.size())
                ++pos;
            text += line[pos++];
        }
        if (pos == line.size())
            fail(index, "нет закрывающей кавычки");
        // Moves past the closing quote so the caller continues after it.
        ++pos;
        return text;
    }

    // Parses one value that starts at line index; returns the index of its last line.
    size_t value(StoredKey* key, size_t index) {
        if (!key)
            fail(index, "значение вне раздела");
        std::string_view line = trim(lines_[index]);
        // pos 1 is just past the opening quote or past '@'. '@' is the default value, kept under
        // the empty name.
        size_t pos = 1;
        std::string name;
        if (line.front() == '"')
            name = quoted(line, pos, index);
        if (!isValidValueName(name))
            fail(index, "недопустимое имя значения");
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        if (pos == line.size() || line[pos] != '=')
            fail(index, "нет знака \"=\"");
        std::string data(trim(line.substr(pos + 1)));
        const size_t first = index;
        // Only hex data continues onto further lines. Continuation lines are trimmed, so "01,\"
        // followed by "  02" joins as "01,02".
        if (data.starts_with("hex")) {
            // Long hex values continue on the next lines after a trailing "\".
            while (!data.empty() && data.back() == '\\') {
                data.pop_back();
                // Running past the last line reports the line that asked to continue.
                if (++index == lines_.size())
                    fail(index - 1, "значение обрывается в конце файла");
                data += trim(lines_[index]);
            }
        }
        // Errors in the data are reported at the value's first line. A later line with the same
        // name in any case replaces the data but keeps the first spelling and position.
        setValue(*key, name, parseData(data, first));
        return index;
    }

    Value parseData(const std::string& data, size_t index) const {
        if (data.starts_with('"')) {
            size_t pos = 1;
            const std::string text = quoted(data, pos, index);
            // Only blanks and tabs may follow the closing quote.
            if (!trim(std::string_view(data).substr(pos)).empty())
                fail(index, "лишние символы после строки");
            auto bytes = stringData(text);
            if (!bytes)
                fail(index, "текст не в кодировке UTF-8");
            return Value{kString, std::move(*bytes)};
        }
        if (data.starts_with("dword:")) {
            const std::string_view digits = std::string_view(data).substr(6);
            uint32_t number = 0;
            const auto [end, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
            // Base-16 from_chars into an unsigned type accepts no sign and no "0x", and at most 8
            // digits are allowed, even as leading zeros. For example, "dword:0000002a" gives 42,
            // stored as 2a 00 00 00.
            if (ec != std::errc{} || end != digits.data() + digits.size() || digits.size() > 8 ||
                digits.empty())
                fail(index, "неверное число dword");
            return Value{kDword,
                         {static_cast<unsigned char>(number),
                          static_cast<unsigned char>(number >> 8),
                          static_cast<unsigned char>(number >> 16),
                          static_cast<unsigned char>(number >> 24)}};
        }
        if (data.starts_with("hex")) {
            std::string_view rest = std::string_view(data).substr(3);
            // Plain "hex:" is REG_BINARY. "hex(2):" gives type 2 (REG_EXPAND_SZ) and "hex(b):"
            // gives 11 (REG_QWORD).
            uint32_t type = kBinary;
            if (rest.starts_with('(')) {
                const size_t close = rest.find(')');
                // A missing ')' leaves digits empty, which fails below, so the substr after close
                // only runs when ')' was found.
                const std::string_view digits = close == std::string_view::npos
                                                    ? std::string_view{}
                                                    : rest.substr(1, close - 1);
                const auto [end, ec] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), type, 16);
                if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size())
                    fail(index, "неверный тип значения hex(...)");
                rest = rest.substr(close + 1);
            }
            if (!rest.starts_with(':'))
                fail(index, "нет двоеточия после hex");
            Value value{type, parseBytes(rest.substr(1), index)};
            // The string types must hold whole UTF-16 units with no lone surrogate. Bytes of any
            // other type, including hex(4) of any length, are kept as they are.
            if (type == kString || type == kExpandString) {
                if (const std::string problem = utf16DataProblem(value.data); !problem.empty())
                    fail(index, problem);
            }
            return value;
        }
        if (data == "-")
            fail(index, "удаление значения в файле хранилища недопустимо");
        fail(index, "неизвестный вид значения");
    }

    // Each byte is exactly two hex digits, with commas between bytes and blanks allowed around
    // them. "hex:" with nothing after it gives empty data, while a trailing comma leaves an empty
    // token that fails.
    std::vector<unsigned char> parseBytes(std::string_view list, size_t index) const {
        std::vector<unsigned char> bytes;
        list = trim(list);
        if (list.empty())
            return bytes;
        size_t start = 0;
        while (true) {
            const size_t comma = list.find(',', start);
            const std::string_view token =
                trim(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
            unsigned byte = 0;
            const auto [end, ec] =
                std::from_chars(token.data(), token.data() + token.size(), byte, 16);
            if (token.size() != 2 || ec != std::errc{} || end != token.data() + token.size())
                fail(index, "неверный байт \"" + std::string(token) + "\"");
            bytes.push_back(static_cast<unsigned char>(byte));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        return bytes;
    }

    std::string fileName_;
    // Views into the text given to the constructor.
    std::vector<std::string_view> lines_;
};

// --- Writing ----------------------------------------------------------------------------------

std::string escaped(std::string_view text) {
    // Only the backslash and the quote are escaped, which is what quoted() undoes: a"b is written
    // as a\"b.
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

// line starts with the value's prefix, such as "name"=hex:, so the first row counts its width.
std::string hexLines(std::string line, const std::vector<unsigned char>& data) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < data.size(); ++i) {
        std::string token{kDigits[data[i] >> 4], kDigits[data[i] & 0x0F]};
        if (i + 1 < data.size())
            token += ',';
        // Wrapped like regedit: at most 80 columns, a trailing "\" continues the line.
        if (line.size() + token.size() > 78) {
            out += line + "\\\n";
            line = "  ";
        }
        line += token;
    }
    // Empty data leaves just the prefix, for example "hex:", which parseBytes reads back as no
    // bytes.
    return out + line + "\n";
}

std::string formatValue(const StoredValue& stored) {
    const Value& v = stored.value;
    std::string line = "@=";
    // The empty name is written as @, the default value.
    if (!stored.name.empty())
        line = '"' + escaped(stored.name).append("\"=");
    if (v.type == kString) {
        // A REG_SZ that cannot be quoted, for example one holding a tab, falls through to hex(1).
        if (const auto text = quotableText(v.data))
            return line + "\"" + escaped(*text) + "\"\n";
    }
    // Any four-byte REG_DWORD becomes dword:; a REG_DWORD of another length goes to hex(4).
    if (const auto number = dwordOf(v)) {
        char digits[9];
        // Eight lowercase digits: 42 gives 0000002a.
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(*number));
        return line + "dword:" + digits + "\n";
    }
    if (v.type == kBinary) {
        line += "hex:";
    } else {
        char type[16];
        // The type is written in lowercase hex: REG_QWORD gives hex(b):.
        std::snprintf(type, sizeof type, "hex(%x):", static_cast<unsigned>(v.type));
        line += type;
    }
    return hexLines(line, v.data);
}

void formatKey(const StoredKey& key, const std::string& path, std::string& out) {
    // Every key gets a section, even one without values, so empty keys survive a reread. Each
    // section is preceded by a blank line.
    out += "\n[" + path + "]\n";
    for (const StoredValue& value : key.values)
        out += formatValue(value);
    for (const auto& [folded, subkey] : key.subkeys)
        formatKey(*subkey, path + "\\" + subkey->name, out);
}

} // namespace

std::string foldName(std::string_view name) {
    std::string out;
    for (size_t pos = 0; pos < name.size();) {
        const size_t start = pos;
        if (const auto cp = utf8::decode(name, pos))
            utf8::append(out, foldCase(*cp));
        else
            out += name[start];
    }
    return out;
}

bool splitKeyPath(std::string_view path, std::vector<std::string>& names) {
    names.clear();
    if (path.empty())
        return true;
    // Only one trailing backslash is dropped. "A\\" ends in an empty name and fails, as does a
    // leading "\".
    if (path.back() == '\\')
        path.remove_suffix(1);
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('\\', start);
        const std::string_view name =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        // The limits refuse a name of more than 255 characters and a 513th name in one path.
        if (name.empty() || hasControlOrBadUtf8(name) || characterCount(name) > kMaxKeyNameLength ||
            names.size() == kMaxKeyDepth)
            return false;
        names.emplace_back(name);
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

bool isValidValueName(std::string_view name) {
    return !hasControlOrBadUtf8(name) && characterCount(name) <= kMaxValueNameLength;
}

// Each name is folded before lookup; an empty names list gives the root.
StoredKey* findKey(StoredKey& root, const std::vector<std::string>& names) {
    StoredKey* key = &root;
    for (const std::string& name : names) {
        const auto it = key->subkeys.find(foldName(name));
        if (it == key->subkeys.end())
            return nullptr;
        key = it->second.get();
    }
    return key;
}

// created is only ever set to true, so the caller must start it at false.
StoredKey& makeKey(StoredKey& root, const std::vector<std::string>& names, bool& created) {
    StoredKey* key = &root;
    for (const std::string& name : names) {
        auto [it, inserted] = key->subkeys.try_emplace(foldName(name));
        if (inserted) {
            // try_emplace leaves a null unique_ptr for a new entry, which is filled here. The key
            // keeps the spelling it was given first.
            it->second = std::make_unique<StoredKey>();
            it->second->name = name;
            created = true;
        }
        key = it->second.get();
    }
    return *key;
}

bool removeSubkey(StoredKey& parent, std::string_view name) {
    // The unique_ptr in the erased entry frees the whole subtree.
    return parent.subkeys.erase(foldName(name)) > 0;
}

const StoredValue* findValue(const StoredKey& key, std::string_view name) {
    const auto it = key.valueIndex.find(foldName(name));
    return it == key.valueIndex.end() ? nullptr : &key.values[it->second];
}

void setValue(StoredKey& key, std::string_view name, Value value) {
    // A new folded name gets the next position and is appended. An existing one keeps its place
    // and its first spelling, and only the data changes: writing "Mode" and then "MODE" leaves a
    // single value named "Mode".
    const auto [it, inserted] = key.valueIndex.try_emplace(foldName(name), key.values.size());
    if (inserted)
        key.values.push_back(StoredValue{std::string(name), std::move(value)});
    else
        key.values[it->second].value = std::move(value);
}

StoredKey parseStore(std::string_view text, const std::string& fileName) {
    // After a UTF-16LE byte order mark, the rest is converted to UTF-8 before parsing, and damage
    // found during the conversion is reported with its line there.
    if (text.starts_with("\xFF\xFE")) {
        const std::string utf8 = utf16FileToUtf8(text.substr(2), fileName);
        return Parser(utf8, fileName).parse();
    }
    // A UTF-8 byte order mark is skipped. Text without any mark is read as UTF-8.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return Parser(text, fileName).parse();
}

std::string formatStore(const StoredKey& root) {
    std::string out = std::string(kHeader) + "\n";
    // The root's own section is written only when the root holds values. Its subkeys then follow
    // in order of folded names.
    if (!root.values.empty()) {
        out += "\n[" + std::string(kRootName) + "]\n";
        for (const StoredValue& value : root.values)
            out += formatValue(value);
    }
    for (const auto& [folded, key] : root.subkeys)
        formatKey(*key, std::string(kRootName) + "\\" + key->name, out);
    return out;
}

} // namespace registry

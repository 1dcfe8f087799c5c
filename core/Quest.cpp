#include "core/Quest.h"

#include "base/SystemError.h"
#include "base/Win1251.h"
#include "platform/NativePath.h"

#include <filesystem>
#include <system_error>

// Ђ, Љ and Ќ (0x80, 0x8A, 0x8D) would scramble to NUL, LF and CR; they are Serbian and
// Macedonian letters that Russian and English question texts never hold.
const unsigned char kScrambleKey = 0x80;

namespace {

const std::string& plainMarker() {
    static const std::string marker = win1251::fromUtf8("Текст");
    return marker;
}

const std::string& scrambledMarker() {
    static const std::string marker = win1251::fromUtf8("Шифр");
    return marker;
}

const std::string& orderedFlag() {
    static const std::string flag = win1251::fromUtf8("Порядок");
    return flag;
}

// Lines end with CR LF, CR or LF; a NUL byte ends the text; a final line end adds no line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    const size_t end = std::min(text.find('\0'), text.size());
    while (pos < end) {
        size_t stop = pos;
        while (stop < end && text[stop] != '\r' && text[stop] != '\n')
            ++stop;
        lines.emplace_back(text, pos, stop - pos);
        pos = stop;
        if (pos < end && text[pos] == '\r')
            ++pos;
        if (pos < end && text[pos] == '\n')
            ++pos;
    }
    return lines;
}

// The line number (from 1) of the byte at offset, lines ending as splitLines ends them.
size_t lineOfOffset(const std::string& text, size_t offset) {
    size_t line = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

bool isPlain(const std::vector<std::string>& lines) {
    return lines.front().find(plainMarker()) != std::string::npos;
}

void scrambleFromLine2(std::vector<std::string>& lines) {
    for (size_t i = 1; i < lines.size(); ++i)
        lines[i] = ScrambleLine(lines[i]);
}

void trimControlTail(std::string& text) {
    size_t size = text.size();
    while (size > 0 && static_cast<unsigned char>(text[size - 1]) <= 32)
        --size;
    text.resize(size);
}

std::string describePath(const std::string& path) {
    return "\"" + win1251::toUtf8(path) + "\"";
}

ListIndexError missingLine(const std::string& path, size_t line) {
    return ListIndexError("В файле вопроса " + describePath(path) + " нет строки " +
                          std::to_string(line));
}

// Only a regular file (or a link to one) is a picture: never a FIFO or a device.
bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(toNativePath(path), ec);
}

// n.jpg, else n.bmp beside the question file n.tmq, else nothing.
std::string findPicture(const std::string& path) {
    const std::string stem = path.substr(0, path.size() >= 3 ? path.size() - 3 : 0);
    for (const char* extension : {"jpg", "bmp"})
        if (isFile(stem + extension))
            return stem + extension;
    return {};
}

// Reads the blocks of lines 4 onward: runs of non-empty lines separated by one empty line.
class BlockReader {
public:
    explicit BlockReader(const std::vector<std::string>& lines) : lines_(lines) {}

    // Sets block; returns false when it reads as empty. variantsSoFar sets the number's width.
    bool next(bool numbering, size_t number, size_t variantsSoFar, std::string& block) {
        ++cursor_;
        const std::string prefix = numbering ? variantPrefix(number, variantsSoFar) : std::string();
        block.clear();
        bool first = true;
        while (cursor_ < lines_.size() && !lines_[cursor_].empty()) {
            if (first)
                block += prefix;
            first = false;
            block += lines_[cursor_];
            block += '\r';
            ++cursor_;
        }
        trimControlTail(block); // takes the final CR with it
        if (block.empty())
            return false;
        if (numbering && block.find('\r') == std::string::npos) {
            std::string bare = prefix;
            trimControlTail(bare);
            return block != bare;
        }
        return true;
    }

private:
    // " " + the number right-aligned in a field of (variants so far) div 10 + ". ".
    static std::string variantPrefix(size_t number, size_t variantsSoFar) {
        std::string digits = std::to_string(number);
        const size_t width = variantsSoFar / 10;
        if (digits.size() < width)
            digits.insert(0, width - digits.size(), ' ');
        return " " + digits + ". ";
    }

    const std::vector<std::string>& lines_;
    size_t cursor_ = 2; // on the answer line
};

} // namespace

std::string ScrambleLine(const std::string& line) {
    std::string out = line;
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kScrambleKey);
    return out;
}

void TQuest::Load(const QuestionList& list, int n, bool numbering) {
    if (n < 1 || static_cast<size_t>(n) > list.size())
        throw ListIndexError("Номер вопроса " + std::to_string(n) + " вне списка из " +
                             std::to_string(list.size()));
    const std::string path = UnpadQuestPath(list[static_cast<size_t>(n) - 1]);
    loadText(readWholeFile(toNativePath(path), kMaxQuestionFileSize), path, n, numbering);
}

void TQuest::loadText(const std::string& bytes, const std::string& path, int index,
                      bool numbering) {
    std::vector<std::string> lines = splitLines(bytes);
    if (lines.empty())
        throw missingLine(path, 1);
    if (!isPlain(lines))
        scrambleFromLine2(lines);

    // The blocks are read before anything changes, so a file with too many variants is
    // refused with the question as it was.
    std::string reference, text;
    std::vector<std::string> variants;
    if (lines.size() >= 3) {
        BlockReader reader(lines);
        reader.next(false, 0, 0, reference);
        reader.next(false, 0, 0, text);
        std::string variant;
        for (size_t k = 1; reader.next(numbering, k, variants.size(), variant); ++k) {
            if (variants.size() == kMaxVariants)
                throw FileError("В файле вопроса " + describePath(path) + " больше " +
                                std::to_string(kMaxVariants) + " вариантов ответа");
            variants.push_back(variant);
        }
    }

    Variants.clear();
    Index = index;
    Given.clear();
    Picture = findPicture(path);
    if (lines.size() < 2)
        throw missingLine(path, 2);
    Ordered = lines[1] == orderedFlag();
    if (lines.size() < 3)
        throw missingLine(path, 3);
    Answer = lines[2];
    Reference = std::move(reference);
    Text = std::move(text);
    Variants = std::move(variants);
}

bool TQuest::IsCorrect(const std::string& typed) const {
    if (Ordered)
        return typed == Answer;
    if (typed.size() != Answer.size() || typed.size() % 2 == 0)
        return false;
    // Odd positions hold the variant numbers; the separators between them are not examined.
    for (size_t i = 0; i < typed.size(); i += 2)
        if (Answer.find(typed[i]) == std::string::npos)
            return false;
    return true;
}

void ScrambleFile(const std::string& path, int direction) {
    const auto native = toNativePath(path);
    const std::string bytes = readWholeFile(native, kMaxQuestionFileSize);
    // The text ends at a NUL: written back, whatever follows it would be lost.
    const size_t nul = bytes.find('\0');
    if (nul != std::string::npos && bytes.find_first_not_of('\0', nul) != std::string::npos)
        throw ScrambleError("Файл вопроса " + describePath(path) + " не изменён: в строке " +
                            std::to_string(lineOfOffset(bytes, nul)) +
                            " есть нулевой байт, а текст после него при записи пропал бы");
    std::vector<std::string> lines = splitLines(bytes);
    if (lines.empty())
        throw missingLine(path, 1);
    const bool plain = isPlain(lines);
    const bool change = direction == 0 || (direction == 1 && plain) || (direction == -1 && !plain);
    if (!change)
        return;

    scrambleFromLine2(lines);
    // A NUL, CR or LF in a converted line would end the text or split the line when read.
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].find_first_of(std::string("\0\r\n", 3)) != std::string::npos)
            throw ScrambleError("Файл вопроса " + describePath(path) + " не изменён: строку " +
                                std::to_string(i + 1) + " нельзя " +
                                (plain ? "зашифровать" : "расшифровать") +
                                ", в ней есть символ, который стал бы концом строки");
    lines[0] = plain ? scrambledMarker() : plainMarker();

    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    writeFileAtomically(native, text);
}

std::string UnpadQuestPath(const std::string& path) {
    const std::filesystem::path native = toNativePath(path);
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(native, ec);
    if (ec)
        throw FileError(
            describeFileError("Не удаётся найти полный путь файла", native, ec.value()));
    absolute = absolute.lexically_normal();
    std::string full;
    fromNativePath(absolute, full);
    const size_t nameStart = full.rfind(kPathSeparator) + 1; // absolute: a separator exists
    const size_t firstKept = full.find_first_not_of('0', nameStart);
    full.erase(nameStart, (firstKept == std::string::npos ? full.size() : firstKept) - nameStart);
    return full;
}

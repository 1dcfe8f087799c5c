// One question file: TQuest with Load and IsCorrect, the scrambling, and UnpadQuestPath.
#pragma once

#include "base/SafeFile.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A question list: full question-file paths (Windows-1251), file names zero-padded.
using QuestionList = std::vector<std::string>;

// No question file is larger or has more variants: the loader's limits.
constexpr std::uintmax_t kMaxQuestionFileSize = 1024 * 1024;
constexpr size_t kMaxVariants = 255;

// An index outside a list (a number outside the question list, a file too short).
class ListIndexError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Texts are Windows-1251 bytes; blocks join their lines with a single CR.
class TQuest {
public:
    int32_t Index = 0;
    bool Ordered = false;
    std::string Picture;
    std::string Answer;
    std::string Reference;
    std::string Text;
    std::vector<std::string> Variants;
    std::string Given;

    virtual ~TQuest() = default;

    // Loads entry n (1-based) of the list. Throws FileError or ListIndexError. A file larger
    // than kMaxQuestionFileSize, or one with more than kMaxVariants variants, is refused with
    // FileError before any field changes.
    void Load(const QuestionList& list, int n, bool numbering);
    // Load from the bytes of the file at path (Windows-1251), as question number index.
    void loadText(const std::string& bytes, const std::string& path, int index, bool numbering);
    bool IsCorrect(const std::string& typed) const;
};

// A question file that cannot be converted without changing its lines; the file is untouched.
class ScrambleError : public FileError {
public:
    using FileError::FileError;
};

// The byte every character is combined with (exclusive or) in the scrambled form.
extern const unsigned char kScrambleKey;

std::string ScrambleLine(const std::string& line);
// Direction 1 scrambles a plain file, -1 unscrambles a scrambled one, 0 switches either.
// Throws FileError, ListIndexError (empty file) or ScrambleError (a line that cannot be
// converted, a NUL byte with text after it); a refused file is left byte for byte unchanged.
void ScrambleFile(const std::string& path, int direction);

// The real file of a listed entry: absolute path, leading zeros of the file name removed.
// Throws FileError when the current directory cannot be found for a relative path.
std::string UnpadQuestPath(const std::string& path);

// RTF files read back by unrtf, a reader that is not ours: paragraphs with their formats.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ReadParagraph {
    std::string text; // UTF-8
    std::string font;
    int size = 0; // points
    bool bold = false;

    bool operator==(const ReadParagraph&) const = default;
};

// The three formats of a question printout: a heading, plain text and bold text.
inline ReadParagraph heading(const std::string& text) {
    return {text, "Arial Cyr", 12, true};
}
inline ReadParagraph plain(const std::string& text) {
    return {text, "Arial Cyr", 10, false};
}
inline ReadParagraph bold(const std::string& text) {
    return {text, "Arial Cyr", 10, true};
}

// The paragraphs of the file as unrtf reads them, each with the format in force at its end.
// Throws std::runtime_error when unrtf cannot read the file or is not installed.
std::vector<ReadParagraph> readRtf(const std::filesystem::path& file);
// "[Arial Cyr 12 b] text" per paragraph, one a line, to show in a failing comparison.
std::string describe(const std::vector<ReadParagraph>& paragraphs);

// A formatted text document: paragraphs, each with one font, size and weight.
#pragma once

#include <string>
#include <vector>

struct TextFormat {
    std::string font = "Arial Cyr"; // face name, Windows-1251
    int size = 10;                  // points
    bool bold = false;

    bool operator==(const TextFormat&) const = default;
};

struct Paragraph {
    std::string text; // Windows-1251, no line breaks
    TextFormat format;

    bool operator==(const Paragraph&) const = default;
};

// Built as a rich edit control is filled: a format is set, then text is appended in it.
class RichDocument {
public:
    // No paragraphs; the format in force stays.
    void clear() { paragraphs_.clear(); }

    void setFont(const std::string& font) { format_.font = font; }
    void setSize(int points) { format_.size = points; }
    void setBold(bool bold) { format_.bold = bold; }
    const TextFormat& format() const { return format_; }

    // Appends text ended by a paragraph break, in the format in force. Each line break inside
    // it (CR LF, CR or LF) starts a new paragraph of the same format; the empty text gives one
    // empty paragraph.
    void append(const std::string& text);

    const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }

private:
    TextFormat format_;
    std::vector<Paragraph> paragraphs_;
};

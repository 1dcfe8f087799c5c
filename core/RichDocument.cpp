/*
 * Splits appended text at line breaks into paragraphs, each stamped with the format in force when
 * append runs.
 */
#include "core/RichDocument.h"

void RichDocument::append(const std::string& text) {
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        // CR LF is one break, not two.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        paragraphs_.push_back({std::move(line), format_});
        line.clear();
    }
    paragraphs_.push_back({std::move(line), format_});
}

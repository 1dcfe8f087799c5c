#include "core/Rtf.h"

#include <algorithm>
#include <cstdio>

namespace {

void appendHexByte(std::string& out, unsigned char byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\'%02x", byte);
    out += hex;
}

// Text of a paragraph: control words and groups cannot be started by its characters.
void appendText(std::string& out, const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (byte >= 0x80 || byte < 0x20) {
            appendHexByte(out, byte);
        } else {
            out += c;
        }
    }
}

} // namespace

std::string toRtf(const RichDocument& document) {
    std::vector<std::string> fonts;
    for (const Paragraph& paragraph : document.paragraphs())
        if (std::find(fonts.begin(), fonts.end(), paragraph.format.font) == fonts.end())
            fonts.push_back(paragraph.format.font);
    if (fonts.empty())
        fonts.push_back(document.format().font);

    std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + std::to_string(i) + "\\fswiss\\fcharset204 ";
        appendText(out, fonts[i]);
        out += ";}";
    }
    out += "}\r\n";

    // Each paragraph in a group of its own that states its whole format, so that no reader
    // has to carry a format over from the paragraph before.
    for (const Paragraph& paragraph : document.paragraphs()) {
        const TextFormat& format = paragraph.format;
        const size_t font = std::find(fonts.begin(), fonts.end(), format.font) - fonts.begin();
        out += "{\\pard\\f" + std::to_string(font) + "\\fs" + std::to_string(format.size * 2) +
               (format.bold ? "\\b " : "\\b0 ");
        appendText(out, paragraph.text);
        out += "\\par}\r\n";
    }
    out += "}\r\n";
    return out;
}

/*
 * Turns a loaded question into one line of JSON. questionJson writes the fields in a fixed order
 * and passes each Windows-1251 text through toUtf8 and then jsonString, which quotes the text and
 * escapes the characters JSON does not allow raw.
 */
#include "tools/vintor-bank/QuestionJson.h"

#include "base/Win1251.h"

#include <cstdio>

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    // The text is read byte by byte. Bytes of multibyte UTF-8 sequences are 0x80 or more and pass
    // through unchanged, so only ASCII quotes, backslashes and control characters are altered.
    for (char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string questionJson(const TQuest& quest) {
    auto text = [](const std::string& cp1251) { return jsonString(win1251::toUtf8(cp1251)); };
    // Index is written as a bare number and Ordered as a JSON literal; all the other fields are
    // strings.
    std::string out = "{\"Index\":" + std::to_string(quest.Index);
    out += ",\"Ordered\":";
    out += quest.Ordered ? "true" : "false";
    out += ",\"Picture\":" + text(quest.Picture);
    out += ",\"Answer\":" + text(quest.Answer);
    out += ",\"Reference\":" + text(quest.Reference);
    out += ",\"Text\":" + text(quest.Text);
    out += ",\"Variants\":[";
    for (size_t i = 0; i < quest.Variants.size(); ++i) {
        if (i > 0)
            out += ',';
        out += text(quest.Variants[i]);
    }
    return out + "]}";
}

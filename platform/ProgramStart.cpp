/*
 * Builds and splits command lines by the Windows rules for argv. quoteArgument quotes an argument
 * only when it is empty or holds a blank or a quote. commandLine joins the quoted program and
 * arguments with single spaces. splitCommandLine reads such a line back into words.
 */
#include "platform/ProgramStart.h"

namespace {

bool needsQuotes(std::string_view argument) {
    return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

} // namespace

std::string quoteArgument(std::string_view argument) {
    if (!needsQuotes(argument))
        return std::string(argument);
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are doubled only where a quote follows them.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

std::string commandLine(const std::string& program, const std::vector<std::string>& arguments) {
    std::string line = quoteArgument(program);
    for (const std::string& argument : arguments) {
        line += ' ';
        line += quoteArgument(argument);
    }
    return line;
}

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (true) {
        // Only spaces and tabs separate words; newlines stay inside a word.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            return words;
        std::string word;
        bool quoted = false;
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '\\') {
                size_t backslashes = 0;
                while (i < line.size() && line[i] == '\\') {
                    ++backslashes;
                    ++i;
                }
                if (i < line.size() && line[i] == '"') {
                    // Before a quote, each pair of backslashes gives one. An odd one left over
                    // escapes the quote into the word; an even count leaves the quote to open or
                    // close quoting.
                    word.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1)
                        word += '"';
                    else
                        --i; // the quote opens or closes below
                } else {
                    word.append(backslashes, '\\');
                    // Backslashes not followed by a quote are kept as they are; i steps back so
                    // that the loop's increment lands on the next character.
                    --i;
                }
                continue;
            }
            if (c == '"') {
                // Inside quotes, a doubled quote gives one literal quote.
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    word += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                continue;
            }
            // A blank ends the word only outside quotes: "a b"c gives one word, a bc.
            if (!quoted && (c == ' ' || c == '\t'))
                break;
            word += c;
        }
        // A word is pushed once any non-blank character starts it, so "" yields an empty word.
        words.push_back(std::move(word));
    }
}

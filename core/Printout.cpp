/*
 * Builds a printable rich-text document of a theme's questions. The document opens with a bold
 * 12-point line naming the theme. Each question then gets a numbered heading and its text,
 * followed by variants, answer and reference as the options choose. buildPrintout loads the
 * questions in list order and passes each one to appendPrintoutQuestion. startPrintout must run
 * first because it clears the document. Literals are UTF-8 in the source and are converted to
 * Windows-1251, the encoding of the question text.
 */
#include "core/Printout.h"

#include "base/Win1251.h"
#include "platform/NativePath.h"

namespace {

const std::string kFont = "Arial Cyr";

std::string text(const char* utf8) {
    return win1251::fromUtf8(utf8);
}

} // namespace

void startPrintout(RichDocument& document, const std::string& theme) {
    document.clear();
    document.setFont(kFont);
    document.setBold(true);
    document.setSize(12);
    document.append(text("Вопросы по теме: ") + theme);
}

void appendPrintoutQuestion(RichDocument& document, const TQuest& quest, int n,
                            const std::string& fileName, const PrintoutOptions& options) {
    document.append(std::string()); // in the format of the paragraph before it

    // The heading's formatting is set anew here, because the previous question may have left
    // 10-point or non-bold formatting in effect.
    document.setFont(kFont);
    document.setSize(12);
    document.setBold(true);
    // With n = 3 and WithFileNames on, the heading reads "Вопрос 3" followed by the file name in
    // parentheses.
    std::string heading = text("Вопрос ") + std::to_string(n);
    if (options.WithFileNames)
        heading += " (" + fileName + ")";
    document.append(heading);

    document.setSize(10);
    document.setBold(false);
    document.append(quest.Text);

    // Every variant paragraph resets font, size and bold, so each one is plain 10-point whatever
    // came before.
    if (options.WithVariants) {
        document.setSize(10);
        document.setBold(true);
        document.append(text("Варианты ответов:"));
        for (const std::string& variant : quest.Variants) {
            document.setFont(kFont);
            document.setSize(10);
            document.setBold(false);
            document.append(variant);
        }
    }
    if (options.WithAnswers) {
        document.setFont(kFont);
        document.setSize(10);
        document.setBold(true);
        document.append(text("Правильный ответ: ") + quest.Answer);
    }
    if (options.WithReferences) {
        document.setFont(kFont);
        document.setSize(10);
        document.setBold(true);
        document.append(quest.Reference);
    }
}

std::string printoutFileName(const std::string& entry) {
    const std::string path = UnpadQuestPath(entry);
    // The name is whatever follows the last kPathSeparator. A path with no separator is returned
    // whole.
    const size_t separator = path.find_last_of(kPathSeparator);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

RichDocument buildPrintout(const std::string& theme, const QuestionList& questions,
                           const PrintoutOptions& options) {
    RichDocument document;
    startPrintout(document, theme);
    // A single TQuest is reused and refilled by each Load. n runs from 1, and questions[n - 1] is
    // the same entry, so Load is given 1-based numbers that also serve as the printed question
    // numbers.
    TQuest quest;
    for (size_t n = 1; n <= questions.size(); ++n) {
        quest.Load(questions, static_cast<int>(n), true);
        appendPrintoutQuestion(document, quest, static_cast<int>(n),
                               printoutFileName(questions[n - 1]), options);
    }
    return document;
}

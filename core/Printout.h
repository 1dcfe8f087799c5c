// The question printout of a theme: its header and each question as formatted paragraphs.
#pragma once

#include "core/Quest.h"
#include "core/RichDocument.h"

#include <string>

// Which parts of each question the printout shows besides its heading and text.
struct PrintoutOptions {
    bool WithVariants = true;
    bool WithAnswers = false;
    bool WithReferences = false;
    bool WithFileNames = false;
};

// Empties the document and writes its header "Вопросы по теме: " + theme (Windows-1251).
void startPrintout(RichDocument& document, const std::string& theme);
// Appends question n: an empty paragraph, the heading (with the file name when asked for),
// the text, and as asked for the variants, the correct answer and the reference.
void appendPrintoutQuestion(RichDocument& document, const TQuest& quest, int n,
                            const std::string& fileName, const PrintoutOptions& options);
// The name of the question file of a listed entry on disk, without its directory: "5.tmq"
// for ".../00000005.tmq". Throws as UnpadQuestPath.
std::string printoutFileName(const std::string& entry);
// The whole printout of a theme, each question loaded in turn. Throws as TQuest::Load.
RichDocument buildPrintout(const std::string& theme, const QuestionList& questions,
                           const PrintoutOptions& options);

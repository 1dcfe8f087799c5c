// The question printout as paragraphs, and those paragraphs written as RTF.
#include "core/Printout.h"
#include "core/Bank.h"
#include "core/Rtf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Formats that startPrintout and appendPrintoutQuestion are expected to produce: a 12-point bold
// heading, 10-point plain text and 10-point bold labels, all in Arial Cyr.
const TextFormat kHeading{"Arial Cyr", 12, true};
const TextFormat kPlain{"Arial Cyr", 10, false};
const TextFormat kBold{"Arial Cyr", 10, true};

// Converts the expected UTF-8 text to Windows-1251 with cp, the encoding the document holds, so
// that paragraphs compare directly.
Paragraph para(const std::string& utf8, const TextFormat& format) {
    return {cp(utf8), format};
}

// Renders each paragraph as "[font size b] text" on its own line, in UTF-8, so a failed comparison
// shows every format.
std::string shown(const std::vector<Paragraph>& paragraphs) {
    std::string out;
    for (const Paragraph& p : paragraphs)
        out += "[" + p.format.font + " " + std::to_string(p.format.size) +
               (p.format.bold ? " b] " : "] ") + win1251::toUtf8(p.text) + "\n";
    return out;
}

// A loaded question as TQuest::Load with numbering leaves it: blocks joined by CR.
TQuest sampleQuest() {
    // The variants already carry the " N. " prefix that numbering adds, and the second spans two
    // lines joined by CR.
    TQuest quest;
    quest.Answer = cp("1 3");
    quest.Reference = cp("ПТЭ, п. 12");
    quest.Text = cp("Что означает\rкрасный огонь?");
    quest.Variants = {cp(" 1. Стой"), cp(" 2. Путь\rсвободен"), cp(" 3. Тише")};
    return quest;
}

// Sets all four flags; the cases below show the first flag adds the variants, the second the
// answer, and the last two the reference and the file name.
PrintoutOptions allOn() {
    return {true, true, true, true};
}

} // namespace

// CR, LF and CR LF each end a paragraph, and CR LF counts as a single break, so "c" is followed
// directly by "d". An empty append still adds an empty paragraph, and a trailing CR leaves an
// empty one after "e". The font is never set here, so the default is Arial Cyr.
TEST(RichDocument, EachLineBreakStartsAParagraphOfTheSameFormat) {
    RichDocument document;
    document.setSize(12);
    document.setBold(true);
    document.append("a\rb\nc\r\nd");
    document.setBold(false);
    document.append("");
    document.append("e\r");
    const TextFormat bold{"Arial Cyr", 12, true};
    const TextFormat regular{"Arial Cyr", 12, false};
    const std::vector<Paragraph> expected = {{"a", bold},  {"b", bold},   {"c", bold},
                                             {"d", bold},  {"", regular}, {"e", regular},
                                             {"", regular}};
    EXPECT_EQ(document.paragraphs(), expected) << shown(document.paragraphs());
}

TEST(Printout, EveryOptionOnGivesTheWholeTable) {
    RichDocument document;
    startPrintout(document, cp("Сигналы"));
    appendPrintoutQuestion(document, sampleQuest(), 1, "1.tmq", allOn());
    const std::vector<Paragraph> expected = {
        para("Вопросы по теме: Сигналы", kHeading),
        para("", kHeading), // the separator takes the format of the paragraph before it
        para("Вопрос 1 (1.tmq)", kHeading),
        para("Что означает", kPlain),
        para("красный огонь?", kPlain),
        para("Варианты ответов:", kBold),
        para(" 1. Стой", kPlain),
        para(" 2. Путь", kPlain),
        para("свободен", kPlain),
        para(" 3. Тише", kPlain),
        para("Правильный ответ: 1 3", kBold),
        para("ПТЭ, п. 12", kBold),
    };
    EXPECT_EQ(document.paragraphs(), expected) << shown(document.paragraphs());
}

// Each option adds its own paragraphs and nothing else; the separator of a question takes the
// format of the last paragraph of the question before.
TEST(Printout, OptionsChooseTheParagraphsOfEachQuestion) {
    struct Case {
        const char* name;
        PrintoutOptions options;
        std::vector<Paragraph> second; // the paragraphs of question 2
    };
    // The separator's format shows how question 1 ended: plain after its text or variants, bold
    // after its answer or reference.
    const std::vector<Case> cases = {
        {"every option off",
         {false, false, false, false},
         {para("", kPlain), para("Вопрос 2", kHeading), para("Что означает", kPlain),
          para("красный огонь?", kPlain)}},
        {"variants only",
         {true, false, false, false},
         {para("", kPlain), para("Вопрос 2", kHeading), para("Что означает", kPlain),
          para("красный огонь?", kPlain), para("Варианты ответов:", kBold),
          para(" 1. Стой", kPlain), para(" 2. Путь", kPlain), para("свободен", kPlain),
          para(" 3. Тише", kPlain)}},
        {"answers only",
         {false, true, false, false},
         {para("", kBold), para("Вопрос 2", kHeading), para("Что означает", kPlain),
          para("красный огонь?", kPlain), para("Правильный ответ: 1 3", kBold)}},
        {"references and file names",
         {false, false, true, true},
         {para("", kBold), para("Вопрос 2 (20.tmq)", kHeading), para("Что означает", kPlain),
          para("красный огонь?", kPlain), para("ПТЭ, п. 12", kBold)}},
    };
    for (const Case& c : cases) {
        RichDocument document;
        startPrintout(document, cp("Т"));
        appendPrintoutQuestion(document, sampleQuest(), 1, "10.tmq", c.options);
        // Counts the paragraphs after question 1, so the slice below holds only the paragraphs of
        // question 2.
        const size_t first = document.paragraphs().size();
        appendPrintoutQuestion(document, sampleQuest(), 2, "20.tmq", c.options);
        const std::vector<Paragraph> second(document.paragraphs().begin() + first,
                                            document.paragraphs().end());
        EXPECT_EQ(second, c.second) << c.name << "\n" << shown(second);
    }
}

TEST(Printout, EmptyTextAndReferenceStillGiveTheirParagraphs) {
    // A default TQuest has empty text, reference and answer and no variants. Each enabled option
    // still gives its label or line, and the empty text gives one empty plain paragraph.
    TQuest quest;
    RichDocument document;
    startPrintout(document, "");
    appendPrintoutQuestion(document, quest, 1, "1.tmq", allOn());
    const std::vector<Paragraph> expected = {
        para("Вопросы по теме: ", kHeading),
        para("", kHeading),
        para("Вопрос 1 (1.tmq)", kHeading),
        para("", kPlain),
        para("Варианты ответов:", kBold),
        para("Правильный ответ: ", kBold),
        para("", kBold),
    };
    EXPECT_EQ(document.paragraphs(), expected) << shown(document.paragraphs());
}

// Files 1, 2 and 5: the third question is number 3 and its file is 5.tmq, not 00000005.tmq.
TEST(Printout, ThemeOfABankNamesTheRealFiles) {
    TempDir dir;
    // A minimal question file: the marker, an empty order line, answer 1, a reference, the
    // question text and one variant.
    const std::string file = "Текст\r\n\r\n1\r\nПТЭ\r\n\r\nВопрос\r\n\r\nДа\r\n";
    for (const char* name : {"Т/1.tmq", "Т/2.tmq", "Т/5.tmq"})
        dir.write(name, cp(file));
    const QuestionList questions = ListQuestionFiles(dir.qpath(), cp("Т"));
    ASSERT_EQ(questions.size(), 3u);

    const RichDocument document = buildPrintout(cp("Т"), questions, allOn());
    std::vector<std::string> headings;
    // Picks the question headings by their prefix and their 12-point size; `rfind(x, 0) == 0`
    // tests that the text starts with x.
    for (const Paragraph& p : document.paragraphs())
        if (p.text.rfind(cp("Вопрос "), 0) == 0 && p.format.size == 12)
            headings.push_back(win1251::toUtf8(p.text));
    EXPECT_EQ(headings, (std::vector<std::string>{"Вопрос 1 (1.tmq)", "Вопрос 2 (2.tmq)",
                                                  "Вопрос 3 (5.tmq)"}));
    EXPECT_EQ(printoutFileName(questions[2]), "5.tmq");
}

TEST(Printout, AQuestionThatCannotBeLoadedStopsTheTheme) {
    TempDir dir;
    // The list names 05.tmq, but loading strips the leading zero and looks for 5.tmq, which does
    // not exist. The FileError passes out of buildPrintout.
    dir.write("Т/05.tmq", cp("Текст\r\n\r\n1\r\nПТЭ\r\n\r\nВопрос\r\n")); // opened as 5.tmq
    const QuestionList questions = ListQuestionFiles(dir.qpath(), cp("Т"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_THROW(buildPrintout(cp("Т"), questions, PrintoutOptions{}), FileError);
}

// Sizes are written in half points, so 12 becomes \fs24 and 10 becomes \fs20. Every paragraph
// states its font, size and bold or \b0, and every group ends with CR LF.
TEST(Rtf, HeaderFontTableAndParagraphFormats) {
    RichDocument document;
    document.setSize(12);
    document.setBold(true);
    document.append("Head");
    document.setSize(10);
    document.setBold(false);
    document.append("text");
    EXPECT_EQ(toRtf(document), "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
                               "{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial Cyr;}}\r\n"
                               "{\\pard\\f0\\fs24\\b Head\\par}\r\n"
                               "{\\pard\\f0\\fs20\\b0 text\\par}\r\n"
                               "}\r\n");
}

// Backslash and braces are escaped; bytes from 0x80 and control bytes below 0x20 become \'hh in
// lowercase hex; a tab becomes \tab; leading blanks are kept. The search starts at "\b0 " because
// the default format is not bold.
TEST(Rtf, TextCannotStartControlWordsAndHighBytesAreEscaped) {
    struct Case {
        std::string text;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"a\\b{c}d", "a\\\\b\\{c\\}d"},
        {cp("Вопрос"), "\\'c2\\'ee\\'ef\\'f0\\'ee\\'f1"},
        {"\x98\xff\x80", "\\'98\\'ff\\'80"},
        {"a\tb", "a\\tab b"},
        {std::string("\x01\x1f", 2), "\\'01\\'1f"},
        {" 1. x", " 1. x"},
    };
    for (const Case& c : cases) {
        RichDocument document;
        document.append(c.text);
        const std::string rtf = toRtf(document);
        EXPECT_NE(rtf.find("\\b0 " + c.written + "\\par}"), std::string::npos) << c.written << "\n"
                                                                               << rtf;
    }
}

// Fonts are numbered in the order they are first used, and returning to Arial Cyr reuses \f0
// rather than adding a third entry.
TEST(Rtf, EachFontUsedIsInTheTableOnce) {
    RichDocument document;
    document.append("a");
    document.setFont("Times New Roman");
    document.append("b");
    document.setFont("Arial Cyr");
    document.append("c");
    const std::string rtf = toRtf(document);
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial Cyr;}"
                       "{\\f1\\fswiss\\fcharset204 Times New Roman;}}"),
              std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("{\\pard\\f1\\fs20\\b0 b\\par}\r\n{\\pard\\f0\\fs20\\b0 c\\par}"),
              std::string::npos)
        << rtf;
}

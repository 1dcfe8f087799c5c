/*
 * Tests the Windows-1251 codec against the system converter and through UTF-8 and UTF-16 round
 * trips, and checks that unmappable or malformed input turns into "?" and clears the ok flag. It
 * also covers upper-casing, comparison without regard to case and the Russian collation order.
 * Beside these it tests the Unicode case folding and the one-line escaping of control characters
 * in UTF-8.
 */
#include "base/Win1251.h"
#include "base/CaseFolding.h"
#include "base/Utf8.h"

#include "support/SystemCodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Lets the tests write Cyrillic as UTF-8 literals and get the Windows-1251 bytes the functions
// take.
std::string cp(const char* utf8) {
    return win1251::fromUtf8(utf8);
}

} // namespace

TEST(Win1251, EveryByteMatchesTheSystemConverter) {
    // Byte 0 is skipped, and 0x98 is left to the round-trip test, which pins it to U+0098.
    for (int b = 1; b < 256; ++b) {
        if (b == 0x98)
            continue;
        EXPECT_EQ(win1251::toUtf8(std::string(1, char(b))), systemCp1251ToUtf8(b)) << "byte " << b;
    }
}

TEST(Win1251, EveryByteSurvivesUtf8AndUtf16RoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // ok starts false so that the check proves the call sets it to true.
    bool ok = false;
    EXPECT_EQ(win1251::fromUtf8(win1251::toUtf8(all), &ok), all);
    EXPECT_TRUE(ok);
    EXPECT_EQ(win1251::fromUtf16(win1251::toUtf16(all), &ok), all);
    EXPECT_TRUE(ok);
    EXPECT_EQ(win1251::toUtf16(std::string(1, char(0x98))), u"\u0098");
}

TEST(Win1251, UnmappableAndMalformedInputIsReported) {
    // ok starts true so that each EXPECT_FALSE proves the call cleared it.
    bool ok = true;
    // The three bytes of one CJK character give a single "?", so "a", the character and "b" become
    // "a?b".
    EXPECT_EQ(win1251::fromUtf8("a\xe4\xb8\xad"
                                "b",
                                &ok),
              "a?b"); // a CJK character
    EXPECT_FALSE(ok);
    // A lone 0xff byte is not valid UTF-8 and also becomes one "?".
    EXPECT_EQ(win1251::fromUtf8("\xff", &ok), "?");
    EXPECT_FALSE(ok);
    EXPECT_EQ(win1251::fromUtf16(u"x\u4e2d", &ok), "x?");
    EXPECT_FALSE(ok);
}

TEST(Win1251, UpperCaseCoversLatinAndCyrillic) {
    EXPECT_EQ(win1251::toUpper(cp("abz ёжя Ёж 1.")), cp("ABZ ЁЖЯ ЁЖ 1."));
    EXPECT_EQ(win1251::toUpper(cp("ђїі")), cp("ЂЇІ"));
    EXPECT_TRUE(win1251::equalNoCase(cp("Тема Ё"), cp("тЕМА ё")));
    // Е and Ё are different letters, not case variants of each other.
    EXPECT_FALSE(win1251::equalNoCase(cp("Е"), cp("Ё")));
    EXPECT_FALSE(win1251::equalNoCase(cp("ab"), cp("abc")));
}

TEST(Win1251, RussianCollationOrdersDigitsLatinCyrillicWithYoAfterYe) {
    const std::vector<std::string> expected = {
        cp("00000002.tmq"), cp("00000010.tmq"), cp("_x"),  cp("apple"), cp("Banana"),
        cp("ель"),          cp("Ёлка"),         cp("жук"), cp("Яблоко")};
    // The list starts reversed, so the sort really has to reorder it.
    std::vector<std::string> sorted(expected.rbegin(), expected.rend());
    std::sort(sorted.begin(), sorted.end(), win1251::lessRussian);
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(win1251::compareRussian(cp("Тормоза"), cp("ТОРМОЗА")), 0);
    // A prefix sorts before the longer name whatever the letter case.
    EXPECT_LT(win1251::compareRussian(cp("Тор"), cp("тормоза")), 0);
}

// One case rule: two Windows-1251 letters are the same without regard to case exactly when
// Unicode's simple case folding makes them one, which the registry's names use.
TEST(Win1251, CaseRuleOfEveryByteAgreesWithUnicodeCaseFolding) {
    // This checks all 255 × 255 pairs of nonzero bytes.
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) {
            const bool sameFolded = foldCase(win1251::toUnicode(static_cast<unsigned char>(a))) ==
                                    foldCase(win1251::toUnicode(static_cast<unsigned char>(b)));
            EXPECT_EQ(win1251::equalNoCase(std::string(1, char(a)), std::string(1, char(b))),
                      sameFolded)
                << std::hex << a << " " << b;
        }
    }
}

TEST(CaseFolding, FoldsEveryScriptToOneForm) {
    const std::vector<std::pair<char32_t, char32_t>> cases = {
        {U'A', U'a'},   {U'a', U'a'}, {U'Ґ', U'ґ'},   {U'Ї', U'ї'}, {U'Ѕ', U'ѕ'},
        {U'Ё', U'ё'},   {U'Я', U'я'}, {U'Σ', U'σ'},   {U'ς', U'σ'}, {U'ẞ', U'ß'},
        {U'Ａ', U'ａ'}, {U'Ꭰ', U'Ꭰ'}, {U'ꭰ', U'Ꭰ'}, {U'1', U'1'}, {U'𐐀', U'𐐨'}};
    for (const auto& [from, to] : cases)
        EXPECT_EQ(foldCase(from), to) << std::hex << static_cast<uint32_t>(from);
}

TEST(Utf8, EscapeControlsKeepsOneLineAndShowsWhatWasThere) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Тема", "Тема"},         {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {"C:\\темы", "C:\\темы"}, {"\x01\x7f", "\\u0001\\u007f"},
        {"\xc2\x98", "\\u0098"},  {"bad\xff", "bad\\xff"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(utf8::escapeControls(text), escaped) << text;
}

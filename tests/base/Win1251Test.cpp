#include "base/Win1251.h"

#include "support/SystemCodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::string cp(const char* utf8) {
    return win1251::fromUtf8(utf8);
}

} // namespace

TEST(Win1251, EveryByteMatchesTheSystemConverter) {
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
    bool ok = false;
    EXPECT_EQ(win1251::fromUtf8(win1251::toUtf8(all), &ok), all);
    EXPECT_TRUE(ok);
    EXPECT_EQ(win1251::fromUtf16(win1251::toUtf16(all), &ok), all);
    EXPECT_TRUE(ok);
    EXPECT_EQ(win1251::toUtf16(std::string(1, char(0x98))), u"\u0098");
}

TEST(Win1251, UnmappableAndMalformedInputIsReported) {
    bool ok = true;
    EXPECT_EQ(win1251::fromUtf8("a\xe4\xb8\xad"
                                "b",
                                &ok),
              "a?b"); // a CJK character
    EXPECT_FALSE(ok);
    EXPECT_EQ(win1251::fromUtf8("\xff", &ok), "?");
    EXPECT_FALSE(ok);
    EXPECT_EQ(win1251::fromUtf16(u"x\u4e2d", &ok), "x?");
    EXPECT_FALSE(ok);
}

TEST(Win1251, UpperCaseCoversLatinAndCyrillic) {
    EXPECT_EQ(win1251::toUpper(cp("abz ёжя Ёж 1.")), cp("ABZ ЁЖЯ ЁЖ 1."));
    EXPECT_EQ(win1251::toUpper(cp("ђїі")), cp("ЂЇІ"));
    EXPECT_TRUE(win1251::equalNoCase(cp("Тема Ё"), cp("тЕМА ё")));
    EXPECT_FALSE(win1251::equalNoCase(cp("Е"), cp("Ё")));
    EXPECT_FALSE(win1251::equalNoCase(cp("ab"), cp("abc")));
}

TEST(Win1251, RussianCollationOrdersDigitsLatinCyrillicWithYoAfterYe) {
    const std::vector<std::string> expected = {
        cp("00000002.tmq"), cp("00000010.tmq"), cp("_x"),  cp("apple"), cp("Banana"),
        cp("ель"),          cp("Ёлка"),         cp("жук"), cp("Яблоко")};
    std::vector<std::string> sorted(expected.rbegin(), expected.rend());
    std::sort(sorted.begin(), sorted.end(), win1251::lessRussian);
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(win1251::compareRussian(cp("Тормоза"), cp("ТОРМОЗА")), 0);
    EXPECT_LT(win1251::compareRussian(cp("Тор"), cp("тормоза")), 0);
}

// A bank for the tests of vintor-bank scramble --all and unscramble --all.
#pragma once

#include "base/SafeFile.h"
#include "base/Win1251.h"
#include "core/Quest.h"
#include "platform/NativePath.h"
#include "support/EscapedText.h"
#include "support/TempDir.h"
#include "support/TempRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class ScrambleBankFixture : public ::testing::Test {
protected:
    // A question file whose text is its own name, in Windows-1251 with CR LF line ends.
    static std::string question(const std::string& utf8Text);
    // Writes a question file below the bank (UTF-8 name, "/" between names), plain or
    // scrambled, dated an hour back so that a rewrite shows in its modification time.
    void add(const std::string& name, bool inScrambledForm);
    std::filesystem::path native(const std::string& name) const;
    std::filesystem::path bankDirectory() const { return dir.path() / "bank"; }
    std::string read(const std::string& name) const;

    TempRegistry store;
    TempDir dir;
    // The question directory: UTF-8, ending with the separator.
    const std::string bank = win1251::toUtf8(dir.qpath()) + "bank" + kPathSeparator;
};

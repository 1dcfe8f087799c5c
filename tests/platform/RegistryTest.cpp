// The registry store: value types, letter case, subkeys; the store file: damaged and
// inaccessible stores (where the registry is the Windows one, the cases of the file are skipped).
#include "platform/Registry.h"
#include "support/Environment.h"
#include "support/TempRegistry.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using registry::Key;
using registry::Value;
using testing::HasSubstr;

namespace {

// Each int is converted to unsigned char, so only values 0 to 255 keep their value; larger ones
// wrap modulo 256.
std::vector<unsigned char> bytes(std::initializer_list<int> list) {
    return std::vector<unsigned char>(list.begin(), list.end());
}

// Opens the key read-only and reads one value. A missing key or value is recorded as a test
// failure but not fatal: a default Value is returned, so the caller's type and byte comparisons
// fail visibly instead of dereferencing an empty optional.
Value readValue(std::string_view keyPath, std::string_view name) {
    Key key;
    EXPECT_TRUE(key.open(keyPath, false)) << key.failure();
    const auto value = key.read(name);
    EXPECT_TRUE(value.has_value()) << name;
    return value.value_or(Value{});
}

// Every syntax of a hand-written store, read with its type and bytes.
const char* const kHandWritten = R"(Windows Registry Editor Version 5.00

; a comment
[HKEY_LOCAL_MACHINE\Software\Tolvar Software\MashTest\Config]
"QPath"="/home/exam/Вопросы/"
"Quoted"="a\\b\"c"
"Starts"=hex(1):07,00,98,00,0d,00,18,04,00,00
"Expand"=hex(2):25,00,41,00,25,00,00,00
"MaxInvalid"=dword:00000003
"Short"=dword:1e
"Blob"=hex:de,ad,\
  be,ef
"Empty"=hex:
"Multi"=hex(7):61,00,00,00,00,00
"Big"=hex(b):01,00,00,00,00,00,00,00
@="default"
)";

// One expected result of reading kHandWritten: the value's name, the registry type the reader must
// assign, and the exact bytes it must return.
struct TypedCase {
    const char* name;
    uint32_t type;
    std::vector<unsigned char> data;
};

// One entry per value line of kHandWritten, in the same order. String types are expected as
// little-endian UTF-16 ending in a zero unit, whether they were quoted or given as
// hex(1)/hex(2)/hex(7). "Short" shows that a dword with fewer than eight digits is still accepted,
// "Blob" that a continued hex line is joined, and "Empty" that hex: with no bytes gives empty
// data. The entry with an empty name stands for the @ line.
const std::vector<TypedCase> kTypedCases = {
    {"QPath", registry::kString,
     bytes({'/',  0, 'h',  0, 'o',  0, 'm',  0, 'e',  0, '/',  0, 'e',  0,
            'x',  0, 'a',  0, 'm',  0, '/',  0, 0x12, 4, 0x3e, 4, 0x3f, 4,
            0x40, 4, 0x3e, 4, 0x41, 4, 0x4b, 4, '/',  0, 0,    0})},
    {"Quoted", registry::kString, bytes({'a', 0, '\\', 0, 'b', 0, '"', 0, 'c', 0, 0, 0})},
    {"Starts", registry::kString, bytes({7, 0, 0x98, 0, 0x0d, 0, 0x18, 4, 0, 0})},
    {"Expand", registry::kExpandString, bytes({'%', 0, 'A', 0, '%', 0, 0, 0})},
    {"MaxInvalid", registry::kDword, bytes({3, 0, 0, 0})},
    {"Short", registry::kDword, bytes({0x1e, 0, 0, 0})},
    {"Blob", registry::kBinary, bytes({0xde, 0xad, 0xbe, 0xef})},
    {"Empty", registry::kBinary, {}},
    {"Multi", registry::kMultiString, bytes({'a', 0, 0, 0, 0, 0})},
    {"Big", registry::kQword, bytes({1, 0, 0, 0, 0, 0, 0, 0})},
    {"", registry::kString, bytes({'d', 0, 'e', 0, 'f', 0, 'a', 0, 'u', 0, 'l', 0, 't', 0, 0, 0})},
};

// The key path without its hive; the store file writes it under the HKEY_LOCAL_MACHINE section
// header, as kHandWritten shows.
const char* const kConfigKey = "Software\\Tolvar Software\\MashTest\\Config";
// Reason given when a test is skipped because TempRegistry::storedInFile() is false.
const char* const kNoStoreFile = "the registry is the system's own: there is no store file";

// Checks both type and bytes of every case. The SCOPED_TRACE label tells apart a failure before
// the file was rewritten from one after.
void expectHandWrittenValues(const char* when) {
    SCOPED_TRACE(when);
    for (const TypedCase& c : kTypedCases) {
        const Value value = readValue(kConfigKey, c.name);
        EXPECT_EQ(value.type, c.type) << c.name;
        EXPECT_EQ(value.data, c.data) << c.name;
    }
}

// Reads the file exactly as given, then forces a rewrite and checks that nothing is lost. The last
// two checks show that hex(1) and hex(b) values are written back in their hex form and are not
// converted to another syntax.
TEST(RegistryStore, ReadsEveryValueTypeOfAHandWrittenFileAndKeepsThemWhenRewriting) {
    TempRegistry store;
    store.write(kHandWritten);
    expectHandWrittenValues("as written by hand");

    Key key;
    ASSERT_TRUE(key.open(kConfigKey, true));
    key.writeDword("Added", 1); // makes the store rewrite the file
    expectHandWrittenValues("after our rewrite");
    EXPECT_THAT(store.read(), HasSubstr("\"Starts\"=hex(1):07,00,98,00,0d,00,18,04,00,00\n"));
    EXPECT_THAT(store.read(), HasSubstr("\"Big\"=hex(b):01,00,00,00,00,00,00,00\n"));
}

// Only meaningful where the store is a file: a UTF-16 file with CRLF line ends must read like the
// UTF-8 form.
TEST(RegistryStore, ReadsAUtf16FileWithCrLfLineEnds) {
    if (!TempRegistry::storedInFile())
        GTEST_SKIP() << kNoStoreFile;
    TempRegistry store;
    const std::u16string text = u"Windows Registry Editor Version 5.00\r\n\r\n"
                                u"[HKEY_LOCAL_MACHINE\\Software\\Ключ]\r\n"
                                u"\"Имя\"=\"Значение\"\r\n";
    // Byte order mark FF FE, then each 16-bit unit as its low byte followed by its high byte
    // (little-endian).
    std::string raw = "\xFF\xFE";
    for (const char16_t unit : text) {
        raw += static_cast<char>(unit & 0xFF);
        raw += static_cast<char>(unit >> 8);
    }
    std::ofstream(store.file(), std::ios::binary) << raw;
    EXPECT_EQ(registry::stringOf(readValue("Software\\Ключ", "Имя")), u"Значение");
}

// What our writes put into the file, value by value.
TEST(RegistryStore, WritesValuesInRegSyntax) {
    // The name and text written, and the exact line the store file must then contain.
    struct Case {
        const char* name;
        std::u16string text;
        const char* line;
    };
    // Quotes and backslashes are escaped inside quotes. A string holding control characters (7,
    // 0x98, CR) is written as hex(1) with its UTF-16 bytes and terminator. An empty string is
    // written as "".
    const std::vector<Case> cases = {
        {"QPath", u"/home/exam/Вопросы/", "\"QPath\"=\"/home/exam/Вопросы/\"\n"},
        {"Quote", u"C:\\a\"b", "\"Quote\"=\"C:\\\\a\\\"b\"\n"},
        {"Starts", u"\u0007\u0098\r\u0418", "\"Starts\"=hex(1):07,00,98,00,0d,00,18,04,00,00\n"},
        {"Empty", u"", "\"Empty\"=\"\"\n"},
    };
    TempRegistry store;
    Key key;
    ASSERT_TRUE(key.open(kConfigKey, true));
    // Each write is checked twice: by reading it back through the key, and in the file text.
    for (const Case& c : cases) {
        key.writeString(c.name, c.text);
        EXPECT_EQ(registry::stringOf(*key.read(c.name)), c.text) << c.name;
        EXPECT_THAT(store.read(), HasSubstr(c.line)) << c.name;
    }
    // 30 is 0x1e, so the file line is dword: followed by eight lower-case hex digits, 0000001e.
    key.writeDword("AnsTime", 30);
    EXPECT_THAT(store.read(), HasSubstr("\"AnsTime\"=dword:0000001e\n"));
    EXPECT_EQ(registry::dwordOf(*key.read("AnsTime")), 30u);
    // The header line comes first, and lines end in LF, not CRLF.
    EXPECT_THAT(store.read(), testing::StartsWith("Windows Registry Editor Version 5.00\n"));
    EXPECT_THAT(store.read(),
                HasSubstr("[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\MashTest\\Config]\n"));
}

// 100 units of U+0001 force hex(1): 100 × 2 bytes plus a 2-byte terminator gives 202 bytes, about
// 606 characters as "xx,". That cannot fit one line, so the writer breaks after a comma with a
// backslash and a two-space indent, keeping every line at 80 characters or fewer.
TEST(RegistryStore, LongHexValuesAreWrappedAndReadBack) {
    TempRegistry store;
    std::u16string text(100, u'\u0001');
    Key key;
    ASSERT_TRUE(key.open(kConfigKey, true));
    key.writeString("Long", text);
    EXPECT_THAT(store.read(), HasSubstr(",\\\n  "));
    std::istringstream lines(store.read());
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(registry::stringOf(*key.read("Long")), text);
}

// Key and value names match regardless of letter case, including Ё/ё, yet the file and subkeys()
// keep the case used when each was first created. A later write under differently cased names
// replaces the same value.
TEST(RegistryStore, NamesCompareWithoutLetterCaseAndKeepTheirCase) {
    TempRegistry store;
    Key key;
    ASSERT_TRUE(key.open("Software\\Тест\\Ёлка", true));
    key.writeString("Имя", u"первое");

    Key other;
    ASSERT_TRUE(other.open("SOFTWARE\\тЕСТ\\ёЛКА", false)) << other.failure();
    other.close();
    ASSERT_TRUE(other.open("software\\ТЕСТ\\ЁЛКА", true));
    other.writeString("иМЯ", u"второе");
    // The write through "иМЯ" replaced the value first created as "Имя"; it did not add a second
    // value.
    EXPECT_EQ(registry::stringOf(*key.read("ИМЯ")), u"второе");

    Key software;
    ASSERT_TRUE(software.open("Software", false));
    EXPECT_EQ(software.subkeys(), std::vector<std::string>{"Тест"});
    const std::string text = store.read();
    EXPECT_THAT(text,
                HasSubstr("[HKEY_LOCAL_MACHINE\\Software\\Тест\\Ёлка]\n\"Имя\"=\"второе\"\n"));
    EXPECT_THAT(text, testing::Not(HasSubstr("иМЯ")));
    EXPECT_THAT(text, testing::Not(HasSubstr("ёЛКА")));
}

// Every letter of Windows-1251, and Unicode's letters beyond it, compare without case.
TEST(RegistryStore, NamesOfEveryAlphabetCompareWithoutLetterCase) {
    // Pairs of the name created and the name asked for, differing only in case. These use Cyrillic
    // letters outside the basic а–я block that Windows-1251 also contains.
    std::vector<std::pair<const char*, const char*>> cases = {
        {"Ґрунт\\Їжак", "ґРУНТ\\їЖАК"},
        {"Ѕвезда\\Ђак", "ѕВЕЗДА\\ђАК"},
    };
    std::vector<std::string> names = {"Ѕвезда", "Ґрунт"};
    // Beyond Windows-1251 the Windows registry has case rules of its own.
    if (TempRegistry::storedInFile()) {
        // ß against ẞ and Greek letters test folding beyond Windows-1251. They are added only for
        // the file store and go first in names, since Latin sorts before Cyrillic.
        cases.push_back({"Straße\\Σοφία", "STRAẞE\\σΟΦΊΑ"});
        names.insert(names.begin(), "Straße");
    }
    TempRegistry store;
    for (const auto& [created, asked] : cases) {
        SCOPED_TRACE(created);
        Key key;
        ASSERT_TRUE(key.open(std::string("Software\\") + created, true));
        // Written as "Ґ", read back as "ґ": value names fold case too.
        key.writeDword("Ґ", 1);
        Key other;
        ASSERT_TRUE(other.open(std::string("SOFTWARE\\") + asked, false)) << other.failure();
        EXPECT_EQ(registry::dwordOf(other.read("ґ").value_or(Value{})), 1u);
    }
    Key software;
    ASSERT_TRUE(software.open("Software", false));
    // Sorted by lower-case code: Ѕвезда (ѕ, U+0455) before Ґрунт (ґ, U+0491).
    EXPECT_EQ(software.subkeys(), names);
}

TEST(RegistryStore, SubkeysAreListedSortedWithoutRegardToCase) {
    TempRegistry store;
    // Created out of order and in mixed case, so the listing must sort by folded name.
    for (const char* name : {"бочка", "c3", "Аист", "B2", "Ёж", "a1"}) {
        Key key;
        ASSERT_TRUE(key.open(std::string("Software\\Конфигурации\\") + name, true));
    }
    Key parent;
    ASSERT_TRUE(parent.open("Software\\Конфигурации", false));
    // Case-folded (lower case) by code: Latin first, then а (U+0430) to я, then ё (U+0451).
    EXPECT_EQ(parent.subkeys(),
              (std::vector<std::string>{"a1", "B2", "c3", "Аист", "бочка", "Ёж"}));
}

// Covers a failed open, creating nested keys, listing, and deleting a tree. It also covers what
// happens afterwards to handles inside the deleted tree and beside it.
TEST(RegistryStore, OpensCreatesAndDeletesKeys) {
    TempRegistry store;
    Key key;
    // Opening a missing key for reading fails with a "не найден" message and must not create or
    // write the store file.
    EXPECT_FALSE(key.open("Software\\Tolvar Software\\Новая", false));
    EXPECT_THAT(key.failure(), HasSubstr("не найден"));
    EXPECT_EQ(store.read(), "") << "opening for reading wrote the store";

    ASSERT_TRUE(key.open("Software\\Tolvar Software\\Новая\\Config", true));
    key.writeDword("AnsTime", 5);
    Key sibling;
    ASSERT_TRUE(sibling.open("Software\\Tolvar Software\\Другая\\Config", true));
    Key parent;
    ASSERT_TRUE(parent.open("Software\\Tolvar Software\\", false)) << "a trailing \\ is allowed";
    // Д (U+0434) sorts before Н (U+043D).
    EXPECT_EQ(parent.subkeys(), (std::vector<std::string>{"Другая", "Новая"}));

    // Deletion matches the path regardless of case and returns true when something was removed.
    EXPECT_TRUE(registry::deleteTree("Software\\Tolvar Software\\НОВАЯ"));
    EXPECT_EQ(parent.subkeys(), std::vector<std::string>{"Другая"});
    // The handle still refers to the deleted key: reads find nothing and writes throw instead of
    // recreating it.
    EXPECT_FALSE(key.read("AnsTime").has_value());
    EXPECT_THROW(key.writeDword("AnsTime", 6), registry::RegistryError);
    // Deleting an absent key, or the empty path, returns false rather than throwing.
    EXPECT_FALSE(registry::deleteTree("Software\\Tolvar Software\\Новая"));
    EXPECT_FALSE(registry::deleteTree(""));
    EXPECT_TRUE(sibling.isOpen());

    Key empty;
    // A doubled backslash makes an empty name segment, which is refused even when creating.
    EXPECT_FALSE(empty.open("Software\\\\Пусто", true)) << "an empty name inside the path";
}

// Writing through a closed key or a key opened read-only throws RegistryError, and the refused
// write leaves no value behind.
TEST(RegistryStore, KeyOpenedForReadingRefusesWrites) {
    TempRegistry store;
    Key key;
    ASSERT_TRUE(key.open("Software\\A", true));
    key.close();
    EXPECT_THROW(key.writeDword("X", 1), registry::RegistryError);
    ASSERT_TRUE(key.open("Software\\A", false));
    EXPECT_THROW(key.writeString("X", u"x"), registry::RegistryError);
    EXPECT_FALSE(key.read("X").has_value());
}

// A whole .reg file in UTF-16LE with its byte order mark; extra units go in as they are.
std::string utf16File(const std::u16string& text) {
    // No validation is done, so lone surrogates or other malformed units go into the bytes
    // unchanged.
    std::string raw = "\xFF\xFE";
    for (const char16_t unit : text) {
        raw += static_cast<char>(unit & 0xFF);
        raw += static_cast<char>(unit >> 8);
    }
    return raw;
}

std::string withLoneSurrogate(char16_t surrogate) {
    std::u16string text = u"Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\A]\r\n"
                          u"\"X\"=\"a";
    text += surrogate;
    text += u"b\"\r\n";
    return utf16File(text);
}

std::string deepKey(size_t depth, size_t nameLength) {
    std::string path = "[HKEY_LOCAL_MACHINE";
    for (size_t i = 0; i < depth; ++i)
        path += "\\" + std::string(nameLength, 'k');
    return "Windows Registry Editor Version 5.00\n" + path + "]\n";
}

TEST(RegistryStore, DamagedFileIsReportedWithPathAndLineAndKeptAsItIs) {
    if (!TempRegistry::storedInFile())
        GTEST_SKIP() << kNoStoreFile;
    struct Case {
        std::string text;
        int line;
    };
    const std::vector<Case> cases = {
        {"REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n", 1},
        {"Windows Registry Editor Version 5.00\n\n\"Lost\"=\"value\"\n", 3},
        {"Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\n", 3},
        {"Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"X\"=dword:1234567890\n",
         3},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"X\"=dword:zz\n", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"X\"=\"open\n", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"X\"=hex:01,2g\n", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"X\"=hex(z):01\n", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\n\"X\"=hex:01,\\\n", 4},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"X\"=-\n", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\ngarbage\n", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"X\"=\"\xFF\"\n", 3},
        // Damage that must not be repaired silently: a hex value cut at the end of the file,
        // string data that is no UTF-16 text, a UTF-16 file with a lone surrogate or a byte
        // too many.
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"X\"=hex:07,00,9", 3},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"X\"=hex(1):41,00,00\n",
         3},
        {"Windows Registry Editor Version "
         "5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"X\"=hex(2):00,d8,00,00\n",
         3},
        {withLoneSurrogate(0xD800), 3},
        {withLoneSurrogate(0xDC00), 3},
        {utf16File(u"Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\A]\r\n") + "\x22",
         3},
        // Keys deeper or names longer than the registry allows.
        {deepKey(513, 1), 2},
        {deepKey(1, 256), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 200));
        // A fresh store for each case, so one case's file cannot affect the next.
        TempRegistry store;
        std::ofstream(store.file(), std::ios::binary) << c.text;
        const std::string expected =
            "\"" + store.file().string() + "\" повреждён, строка " + std::to_string(c.line) + ":";
        Key key;
        // Opening for writing must throw, not just return false; ADD_FAILURE runs only if no
        // exception came.
        try {
            key.open("Software\\A", true);
            ADD_FAILURE() << "no error";
        } catch (const registry::RegistryError& e) {
            EXPECT_THAT(e.what(), HasSubstr(expected));
        }
        // Reading and deleting reject the damaged file too, and the final check shows that no path
        // repaired or rewrote it.
        EXPECT_THROW(key.open("Software\\A", false), registry::RegistryError);
        EXPECT_THROW(registry::deleteTree("Software\\A"), registry::RegistryError);
        EXPECT_EQ(store.read(), c.text);
    }
}

// The allowed limits: 512 levels (513 is rejected above), a 16383-character value name, and a
// 255-character key name. substr(37) drops the 37-character header line of deepKey(1, 255),
// appending only its key line.
TEST(RegistryStore, DeepestKeysAndLongestNamesTheRegistryAllowsAreKept) {
    TempRegistry store;
    const std::string text = deepKey(512, 1) + "\"" + std::string(16383, 'v') + "\"=dword:1\n" +
                             deepKey(1, 255).substr(37);
    store.write(text);
    Key key;
    ASSERT_TRUE(key.open("Software\\A", true)) << key.failure();
    // The 255-character key sits directly under the hive. A 256-character name is refused even
    // when asked to create it.
    ASSERT_TRUE(key.open(std::string(255, 'k'), false)) << key.failure();
    EXPECT_FALSE(key.open(std::string(256, 'k'), true));
}

// The key rereads the store on each use: after the file is damaged, both read and write throw
// instead of using what was loaded at open.
TEST(RegistryStore, KeyOpenedBeforeTheFileWasDamagedReportsItOnUse) {
    if (!TempRegistry::storedInFile())
        GTEST_SKIP() << kNoStoreFile;
    TempRegistry store;
    Key key;
    ASSERT_TRUE(key.open("Software\\A", true));
    store.write("[HKEY_LOCAL_MACHINE\\A]\nbroken\n");
    EXPECT_THROW(key.read("X"), registry::RegistryError);
    EXPECT_THROW(key.writeDword("X", 1), registry::RegistryError);
}

// With a directory in place of the file, opening fails in both modes with the path in the message.
// A closed key then reads nothing and lists no subkeys, writes throw, and deleteTree returns
// false.
TEST(RegistryStore, UnreadableStoreBehavesLikeAKeyThatCannotBeOpened) {
    if (!TempRegistry::storedInFile())
        GTEST_SKIP() << kNoStoreFile;
    TempRegistry store;
    std::filesystem::create_directory(store.file()); // a directory where the file should be
    Key key;
    EXPECT_FALSE(key.open("Software\\A", false));
    EXPECT_FALSE(key.open("Software\\A", true));
    EXPECT_THAT(key.failure(), HasSubstr(store.file().string()));
    EXPECT_FALSE(key.read("X").has_value());
    EXPECT_TRUE(key.subkeys().empty());
    EXPECT_THROW(key.writeDword("X", 1), registry::RegistryError);
    EXPECT_FALSE(registry::deleteTree("Software\\A"));
}

// The lock sits beside the store as its path plus ".lock"; a directory there keeps it from being
// created. Reading still works, but every change fails and the file stays byte for byte the same.
TEST(RegistryStore, UnwritableStoreCanBeReadButNotChanged) {
    if (!TempRegistry::storedInFile())
        GTEST_SKIP() << kNoStoreFile;
    TempRegistry store;
    const std::string text = "[HKEY_LOCAL_MACHINE\\Software\\A]\n\"X\"=dword:00000007\n";
    store.write(text);
    const std::string before = store.read();
    // The lock file cannot be created: no change can be made, whoever runs the test.
    std::filesystem::path lock = store.file();
    lock += ".lock";
    std::filesystem::create_directory(lock);

    Key key;
    ASSERT_TRUE(key.open("Software\\A", false)) << key.failure();
    EXPECT_EQ(registry::dwordOf(*key.read("X")), 7u);
    EXPECT_THROW(key.writeDword("X", 8), registry::RegistryError);
    EXPECT_FALSE(key.open("Software\\A", true));
    EXPECT_FALSE(key.open("Software\\B", true));
    EXPECT_FALSE(registry::deleteTree("Software\\A"));
    EXPECT_EQ(store.read(), before);
}

// The store path lies below a regular file, so its directory can never be created and opening
// fails in both modes.
TEST(RegistryStore, StoreWhoseDirectoryCannotBeMadeCannotBeOpened) {
    if (!TempRegistry::storedInFile())
        GTEST_SKIP() << kNoStoreFile;
    TempRegistry store;
    const std::filesystem::path blocker = store.directory() / "not-a-directory";
    std::ofstream(blocker) << "x";
    setEnvironmentVariable("VINTOR_REGISTRY", (blocker / "registry.reg").string());
    Key key;
    EXPECT_FALSE(key.open("Software\\A", true));
    EXPECT_FALSE(key.failure().empty());
    EXPECT_FALSE(key.open("Software\\A", false));
}

// Under umask 022 new files would normally get 0644 and directories 0755. The store and its lock
// must still be 0600, and both new directory levels 0700. The umask is restored before the checks.
TEST(RegistryStore, NewStoreAndItsDirectoriesAreForTheirOwnerOnly) {
    if (!TempRegistry::storedInFile())
        GTEST_SKIP() << kNoStoreFile;
    namespace fs = std::filesystem;
    TempRegistry store;
    const fs::path directory = store.directory() / "config" / "vintor";
    setEnvironmentVariable("VINTOR_REGISTRY", (directory / "registry.reg").string());
    const mode_t oldMask = umask(022);
    Key key;
    ASSERT_TRUE(key.open("Software\\A", true)) << key.failure();
    key.writeString("Password", u"$argon2id$digest");
    umask(oldMask);
    const fs::perms owner = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(directory / "registry.reg").permissions(), owner);
    EXPECT_EQ(fs::status(directory / "registry.reg.lock").permissions(), owner);
    EXPECT_EQ(fs::status(directory).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(store.directory() / "config").permissions(), fs::perms::owner_all);

    // A store its owner has opened to a group on purpose stays so.
    const fs::perms shared = owner | fs::perms::group_read;
    // A mode the owner set on purpose survives the next rewrite.
    fs::permissions(directory / "registry.reg", shared);
    key.writeDword("AnsTime", 30);
    EXPECT_EQ(fs::status(directory / "registry.reg").permissions(), shared);
}

// "AnsTime" and "ansTIME" name one value. It keeps the first spelling and the last value, 31
// (0x1f). readValues answers in the order asked, with nullopt for a missing value and Missing for
// a missing key.
TEST(RegistryStore, ValuesWrittenTogetherAreReadTogether) {
    TempRegistry store;
    registry::writeValues("Software\\Вместе\\Config", {{"QPath", registry::stringValue(u"/q/")},
                                                       {"AnsTime", registry::dwordValue(30)},
                                                       {"ansTIME", registry::dwordValue(31)}});
    // One value of each name, kept with the case it was created with (in the registry's order).
    const std::string written = store.read();
    EXPECT_THAT(written, HasSubstr("[HKEY_LOCAL_MACHINE\\Software\\Вместе\\Config]\n"));
    EXPECT_THAT(written, HasSubstr("\"QPath\"=\"/q/\"\n"));
    EXPECT_THAT(written, HasSubstr("\"AnsTime\"=dword:0000001f\n"));
    EXPECT_THAT(written, testing::Not(HasSubstr("ansTIME")));
    const registry::KeyValues values =
        registry::readValues("software\\вместе\\config", {"ANSTIME", "QPath", "Missing"});
    ASSERT_EQ(values.outcome, registry::KeyRead::Read) << values.failure;
    ASSERT_EQ(values.values.size(), 3u);
    EXPECT_EQ(registry::dwordOf(*values.values[0]), 31u);
    EXPECT_EQ(registry::stringOf(*values.values[1]), u"/q/");
    EXPECT_FALSE(values.values[2].has_value());
    EXPECT_EQ(registry::readValues("Software\\Нет", {"X"}).outcome, registry::KeyRead::Missing);

    // A store that may be read but not changed: readable, but not for writing.
    if (!TempRegistry::storedInFile())
        return;
    // With the file read-only, an ordinary read succeeds. A read asked for writing, via the third
    // argument, reports Unavailable with the path, and writeValues throws naming the first value,
    // "QPath".
    std::filesystem::permissions(store.file(), std::filesystem::perms::owner_read);
    EXPECT_EQ(registry::readValues("Software\\Вместе\\Config", {"QPath"}).outcome,
              registry::KeyRead::Read);
    const registry::KeyValues forWriting =
        registry::readValues("Software\\Вместе\\Config", {"QPath"}, true);
    EXPECT_EQ(forWriting.outcome, registry::KeyRead::Unavailable);
    EXPECT_THAT(forWriting.failure, HasSubstr(store.file().string()));
    try {
        registry::writeValues("Software\\Вместе\\Config", {{"QPath", registry::stringValue(u"")},
                                                           {"X", registry::dwordValue(1)}});
        ADD_FAILURE() << "no error";
    } catch (const registry::RegistryError& e) {
        EXPECT_EQ(e.valueName(), "QPath");
    }

    // A directory in place of the file makes the store Unavailable with a message that says so.
    std::filesystem::remove(store.file());
    std::filesystem::create_directory(store.file());
    const registry::KeyValues unreadable = registry::readValues("Software\\Вместе", {"X"});
    EXPECT_EQ(unreadable.outcome, registry::KeyRead::Unavailable);
    EXPECT_THAT(unreadable.failure, HasSubstr("это каталог"));
}

TEST(RegistryStore, StoreLocationFollowsTheEnvironment) {
    if (!TempRegistry::storedInFile())
        GTEST_SKIP() << kNoStoreFile;
    // TempRegistry's destructor restores the store-location variable. XDG_CONFIG_HOME is restored
    // by hand below, before the check, so a failure cannot leave it changed.
    TempRegistry store; // restores VINTOR_REGISTRY afterwards
    const auto oldConfig = environmentVariable("XDG_CONFIG_HOME");
    unsetEnvironmentVariable("VINTOR_REGISTRY");
    setEnvironmentVariable("XDG_CONFIG_HOME", store.directory().string());
    Key key;
    EXPECT_TRUE(key.open("Software\\A", true)) << key.failure();
    if (oldConfig)
        setEnvironmentVariable("XDG_CONFIG_HOME", *oldConfig);
    else
        unsetEnvironmentVariable("XDG_CONFIG_HOME");
    // With the store variable unset, the store goes to registry.reg in a subdirectory of
    // XDG_CONFIG_HOME.
    EXPECT_TRUE(std::filesystem::exists(store.directory() / "vintor" / "registry.reg"));
}

} // namespace

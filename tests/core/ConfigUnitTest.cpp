// The configuration store: defaults, value types, failures and the password of a configuration.
#include "core/ConfigUnit.h"
#include "base/Win1251.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"
#include "support/TempRegistry.h"

#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

using testing::HasSubstr;

namespace {

// Converts a UTF-8 literal to Windows-1251, the encoding the stored and compared text uses.
std::string cp(const char* utf8) {
    return win1251::fromUtf8(utf8);
}

// The header of the Config key of "MashTest", the configuration name SetUp selects. The value
// lines that follow it use .reg syntax.
const std::string kSection = "[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\MashTest\\Config]\n";
const char* const kNoStoreFile = "the registry is the system's own: there is no store file";

// Config and ConfigName are shared globals that LoadConfig, SaveConfig and PasswordMatches use.
// SetUp resets both, so no test inherits another's record or name.
class ConfigStore : public testing::Test {
protected:
    void SetUp() override {
        Config = TConfig{};
        ConfigName = "MashTest";
    }
    // A record whose every field differs from what any load yields.
    static TConfig filled() {
        // Values 91 to 94 and the "old-" strings let a check tell which fields a load overwrote
        // and which it never reached.
        TConfig c;
        c.QPath = "old-qpath";
        c.Starts = "old-starts";
        c.Special = "#";
        c.MaxInvalid = 91;
        c.MaxForValid = 92;
        c.AnsTime = 93;
        c.QTableKey = 94;
        c.DBAlias = "old-alias";
        c.MashTable = "old-mash";
        c.ResTable = "old-res";
        c.Password = "old-password";
        return c;
    }
    TempRegistry store;
};

// What LoadConfig gives when the key holds no values: MaxInvalid 3, AnsTime 25, QTableKey 112,
// three table and alias defaults, and empty strings for the rest.
void expectDefaults(const TConfig& c) {
    EXPECT_EQ(c.QPath, "");
    EXPECT_EQ(c.Starts, "");
    EXPECT_EQ(c.Special, "");
    EXPECT_EQ(c.MaxInvalid, 3);
    EXPECT_EQ(c.MaxForValid, 0);
    EXPECT_EQ(c.AnsTime, 25);
    EXPECT_EQ(c.QTableKey, 112);
    EXPECT_EQ(c.DBAlias, "mash");
    EXPECT_EQ(c.MashTable, cp("Работники цеха эксплуатации"));
    EXPECT_EQ(c.ResTable, cp("Результаты тестирования"));
    EXPECT_EQ(c.Password, "");
}

TEST_F(ConfigStore, NewConfigurationGetsTheDefaultsAndItsKey) {
    ConfigName = cp("Новая");
    TConfig config = filled();
    LoadConfig(config);
    expectDefaults(config);
    registry::Key key;
    // The load also created the key of the new configuration, so opening it succeeds.
    EXPECT_TRUE(key.open("Software\\Tolvar Software\\Новая\\Config", false));
}

TEST_F(ConfigStore, LoadReadsStoredValuesAsTheirTypesSay) {
    const std::string sep(1, kPathSeparator);
    // Inside a quoted .reg string a backslash is doubled, so a Windows separator is written as
    // two.
    const std::string regSep = sep == "\\" ? "\\\\" : sep; // as .reg text writes it
    struct Case {
        const char* name;
        std::string values; // lines of the Config key
        std::function<void(const TConfig&)> check;
    };
    // hex(1) and hex(2) lines hold 16-bit little-endian units ending in 00,00. In "Starts holds
    // any codes", the units 07, 98 and 0d arrive as single bytes of the same value, and 18,04 as
    // one Windows-1251 byte. dword:00010070 keeps only its low byte, 0x70; ffffffff loads as -1.
    const std::vector<Case> cases = {
        {"QPath without a final separator gets one", "\"QPath\"=\"/bank\"\n",
         [&](const TConfig& c) { EXPECT_EQ(c.QPath, "/bank" + sep); }},
        {"QPath with a final separator stays", "\"QPath\"=\"/bank" + regSep + "\"\n",
         [&](const TConfig& c) { EXPECT_EQ(c.QPath, "/bank" + sep); }},
        {"empty QPath stays empty", "\"QPath\"=\"\"\n",
         [](const TConfig& c) { EXPECT_EQ(c.QPath, ""); }},
        {"REG_EXPAND_SZ is read without expansion", "\"QPath\"=hex(2):25,00,58,00,25,00,00,00\n",
         [&](const TConfig& c) { EXPECT_EQ(c.QPath, "%X%" + sep); }},
        {"a string is cut at its first NUL", "\"Special\"=hex(1):2a,00,00,00,2b,00,00,00\n",
         [](const TConfig& c) { EXPECT_EQ(c.Special, "*"); }},
        {"empty MashTable gives the default, empty Starts stays empty",
         "\"MashTable\"=\"\"\n\"Starts\"=\"\"\n",
         [](const TConfig& c) {
             EXPECT_EQ(c.MashTable, cp("Работники цеха эксплуатации"));
             EXPECT_EQ(c.Starts, "");
         }},
        {"empty DBAlias and ResTable give their defaults", "\"DBAlias\"=\"\"\n\"ResTable\"=\"\"\n",
         [](const TConfig& c) {
             EXPECT_EQ(c.DBAlias, "mash");
             EXPECT_EQ(c.ResTable, cp("Результаты тестирования"));
         }},
        {"Starts holds any codes", "\"Starts\"=hex(1):07,00,98,00,0d,00,18,04,00,00\n",
         [](const TConfig& c) { EXPECT_EQ(c.Starts, std::string("\x07\x98\x0d\xC8")); }},
        {"Cyrillic strings arrive in Windows-1251", "\"MashTable\"=\"Машинисты\"\n",
         [](const TConfig& c) { EXPECT_EQ(c.MashTable, cp("Машинисты")); }},
        {"AnsTime stored as text gives the default", "\"AnsTime\"=\"30\"\n",
         [](const TConfig& c) { EXPECT_EQ(c.AnsTime, 25); }},
        {"a DWORD of the wrong size gives the default", "\"MaxInvalid\"=hex(4):05,00\n",
         [](const TConfig& c) { EXPECT_EQ(c.MaxInvalid, 3); }},
        {"the upper bits of QTableKey are dropped", "\"QTableKey\"=dword:00010070\n",
         [](const TConfig& c) { EXPECT_EQ(c.QTableKey, 0x70); }},
        {"integers load as stored, negative ones too",
         "\"MaxInvalid\"=dword:ffffffff\n\"MaxForValid\"=dword:00000002\n\"AnsTime\"=dword:"
         "0000003c\n",
         [](const TConfig& c) {
             EXPECT_EQ(c.MaxInvalid, -1);
             EXPECT_EQ(c.MaxForValid, 2);
             EXPECT_EQ(c.AnsTime, 60);
         }},
        {"value names match without regard to case",
         "\"qpath\"=\"/q\"\n\"ANSTIME\"=dword:00000007\n",
         [&](const TConfig& c) {
             EXPECT_EQ(c.QPath, "/q" + sep);
             EXPECT_EQ(c.AnsTime, 7);
         }},
        {"a password in the clear loads unchanged", "\"Password\"=\"секрет\"\n",
         [](const TConfig& c) { EXPECT_EQ(c.Password, cp("секрет")); }},
    };
    // Each case writes the whole key anew and starts from filled(), so a field that was not loaded
    // still shows its "old" value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.write(kSection + c.values);
        TConfig config = filled();
        LoadConfig(config);
        c.check(config);
    }
}

TEST_F(ConfigStore, StringOfAnotherTypeStopsTheLoadNamingIt) {
    // Values are read in a fixed order: QPath, Starts and DBAlias come before MashTable, while
    // ResTable, AnsTime and Special come after. So the failure on MashTable leaves those later
    // fields as filled() set them.
    store.write(kSection + "\"QPath\"=\"/new\"\n\"DBAlias\"=\"\"\n\"MashTable\"=dword:00000001\n"
                           "\"ResTable\"=\"new-res\"\n\"AnsTime\"=dword:00000009\n");
    TConfig config = filled();
    try {
        LoadConfig(config);
        FAIL() << "no error";
    } catch (const ConfigError& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"MashTable\""));
    }
    // Read before the failure: new values, without the final steps (separator, defaults).
    EXPECT_EQ(config.QPath, "/new");
    // Starts is not stored, yet it was reset to empty: a missing value still counts as read.
    EXPECT_EQ(config.Starts, "");
    EXPECT_EQ(config.DBAlias, "");
    // Not reached: what the record held.
    EXPECT_EQ(config.MashTable, "old-mash");
    EXPECT_EQ(config.ResTable, "old-res");
    EXPECT_EQ(config.AnsTime, 93);
    EXPECT_EQ(config.Special, "#");

    store.write(kSection + "\"QPath\"=dword:00000001\n");
    // A QPath stored as a number fails the same way and is named in the error.
    EXPECT_THAT([] { LoadConfig(Config); },
                testing::ThrowsMessage<ConfigError>(HasSubstr("\"QPath\"")));
}

TEST_F(ConfigStore, SaveWritesEveryValueInOrderWithItsType) {
    // A value the record does not own ("Other") is kept, and the record's values follow it.
    store.write(kSection + "\"Other\"=\"kept\"\n");
    TConfig config = filled();
    config.QPath = "/q";
    config.Starts = std::string("\x07\x98", 2);
    config.Special = "";
    config.MaxInvalid = -2;
    config.QTableKey = 123;
    config.MashTable = cp("Машинисты");
    SaveConfig(config);

    // Expected order QPath, Starts, DBAlias, MashTable, ResTable, MaxInvalid, MaxForValid,
    // AnsTime, QTableKey, Special, Password. Starts is written as hex(1) units, so its control
    // codes survive. MaxInvalid -2 is fffffffe, 92 is 5c, 93 is 5d and 123 is 7b.
    const std::string values =
        "\"Other\"=\"kept\"\n\"QPath\"=\"/q\"\n\"Starts\"=hex(1):07,00,98,00,00,00\n"
        "\"DBAlias\"=\"old-alias\"\n\"MashTable\"=\"Машинисты\"\n\"ResTable\"=\"old-res\"\n"
        "\"MaxInvalid\"=dword:fffffffe\n\"MaxForValid\"=dword:0000005c\n"
        "\"AnsTime\"=dword:0000005d\n\"QTableKey\"=dword:0000007b\n\"Special\"=\"\"\n"
        "\"Password\"=\"old-password\"\n";
    if (TempRegistry::storedInFile()) {
        EXPECT_THAT(store.read(), HasSubstr(kSection + values));
    } else {
        // The Windows registry does not tell the order in which values were written.
        std::istringstream lines(values);
        for (std::string line; std::getline(lines, line);)
            EXPECT_THAT(store.read(), HasSubstr(line + "\n"));
    }

    TConfig loaded;
    LoadConfig(loaded);
    // The separator is added when loading; the stored "/q" has none.
    EXPECT_EQ(loaded.QPath, std::string("/q") + kPathSeparator);
    EXPECT_EQ(loaded.Starts, config.Starts);
    EXPECT_EQ(loaded.MaxInvalid, -2);
    EXPECT_EQ(loaded.QTableKey, 123);
    EXPECT_EQ(loaded.MashTable, config.MashTable);
}

TEST_F(ConfigStore, UnreadableStoreGivesDefaultsAndSaveFailsOnQPath) {
    if (!TempRegistry::storedInFile())
        GTEST_SKIP() << kNoStoreFile;
    // A directory where the store file should be makes it unreadable. Loading still succeeds, with
    // defaults.
    std::filesystem::create_directory(store.file());
    TConfig config = filled();
    LoadConfig(config);
    expectDefaults(config);
    // QPath is the first value written, so saving fails there.
    EXPECT_THAT([&] { SaveConfig(config); },
                testing::ThrowsMessage<ConfigError>(
                    HasSubstr("Не удаётся записать значение реестра \"QPath\": ")));
}

TEST_F(ConfigStore, UnwritableStoreGivesDefaultsAndSaveWritesNothing) {
    if (!TempRegistry::storedInFile())
        GTEST_SKIP() << kNoStoreFile;
    store.write(kSection + "\"AnsTime\"=dword:00000009\n");
    const std::string before = store.read();
    std::filesystem::path lock = store.file();
    lock += ".lock";
    // A directory at the store's path plus ".lock" keeps the key from opening, as the defaults
    // below show. That holds even though the store holds AnsTime 9.
    std::filesystem::create_directory(lock);
    TConfig config = filled();
    LoadConfig(config); // the key is opened for writing, as on a registry without rights
    expectDefaults(config);
    EXPECT_THAT([&] { SaveConfig(config); },
                testing::ThrowsMessage<ConfigError>(HasSubstr("\"QPath\"")));
    EXPECT_EQ(store.read(), before);
}

TEST_F(ConfigStore, DamagedStoreIsReportedAndKeptAsItIs) {
    if (!TempRegistry::storedInFile())
        GTEST_SKIP() << kNoStoreFile;
    // A dword line that cannot be parsed.
    store.write(kSection + "\"QPath\"=dword:xyz\n");
    const std::string before = store.read();
    TConfig config = filled();
    EXPECT_THAT([&] { LoadConfig(config); },
                testing::ThrowsMessage<ConfigError>(HasSubstr("строка 4")));
    EXPECT_EQ(config.AnsTime, 93) << "a failed open leaves the record as it was";
    EXPECT_THAT([&] { SaveConfig(config); },
                testing::ThrowsMessage<ConfigError>(HasSubstr("\"QPath\"")));
    EXPECT_EQ(store.read(), before);
}

TEST_F(ConfigStore, ConfigurationThatCouldNotBeReadIsNotSavedOver) {
    if (!TempRegistry::storedInFile())
        GTEST_SKIP() << "the registry is the system's own: there is no store file to take away";
    std::filesystem::create_directory(store.file());
    TConfig config = filled();
    // loadConfigChecked returns the error text instead of throwing; it names the store file, and
    // the record still gets the defaults.
    EXPECT_THAT(loadConfigChecked(config), HasSubstr(store.file().string()));
    expectDefaults(config);

    // The store comes back, say after a program that held it let go.
    std::filesystem::remove(store.file());
    store.write(kSection + "\"AnsTime\"=dword:00000009\n");
    const std::string before = store.read();
    // A record filled with defaults after a failed read is refused even though the store is
    // readable again. So the stored AnsTime 9 is not overwritten.
    EXPECT_THAT([&] { SaveConfig(config); },
                testing::ThrowsMessage<ConfigError>(
                    HasSubstr("Не удаётся записать значение реестра \"QPath\": конфигурация не "
                              "была прочитана")));
    EXPECT_EQ(store.read(), before);

    // A successful check clears the refusal: AnsTime comes from the store, and the save then
    // writes every value, the empty QPath included.
    EXPECT_EQ(loadConfigChecked(config), "");
    EXPECT_EQ(config.AnsTime, 9);
    SaveConfig(config);
    EXPECT_THAT(store.read(), HasSubstr("\"QPath\"=\"\"\n"));
}

TEST_F(ConfigStore, OnlyTheNamedFieldsAreWritten) {
    store.write(kSection + "\"MaxInvalid\"=dword:00000007\n\"AnsTime\"=dword:00000009\n");
    TConfig config = filled();
    config.AnsTime = 30;
    config.QPath = cp("/Вопросы/");
    // Only the two named values are written. AnsTime is rewritten in its place, QPath is added
    // after it, and Starts is left out.
    saveConfigFields(config, {"AnsTime", "QPath"});
    const std::string before = store.read();
    if (TempRegistry::storedInFile()) {
        // A changed value keeps its place in the file.
        EXPECT_THAT(before, HasSubstr(kSection +
                                      "\"MaxInvalid\"=dword:00000007\n\"AnsTime\"=dword:0000001e\n"
                                      "\"QPath\"=\"/Вопросы/\"\n"));
    } else {
        // The registry lists values in an order of its own.
        for (const std::string line : {"\"MaxInvalid\"=dword:00000007\n",
                                       "\"AnsTime\"=dword:0000001e\n", "\"QPath\"=\"/Вопросы/\"\n"})
            EXPECT_THAT(before, HasSubstr(line));
        EXPECT_THAT(before, testing::Not(HasSubstr("\"Starts\"")));
    }
    EXPECT_THAT(
        [&] {
            // Names that differ only in case count as one named twice. The call fails naming the
            // second, before anything is written.
            saveConfigFields(config, {"AnsTime", "ansTime"});
        },
        testing::ThrowsMessage<ConfigError>(HasSubstr("\"ansTime\"")));
    EXPECT_EQ(store.read(), before);
}

TEST_F(ConfigStore, PasswordInTheClearOrEmpty) {
    struct Case {
        const char* stored;
        std::vector<const char*> matching;
        std::vector<const char*> failing;
    };
    // A stored password in the clear must match exactly, case and spaces included. An empty one
    // matches only empty text. A value that starts with "$argon2id$" but is no digest matches
    // nothing, not even its own text.
    const std::vector<Case> cases = {
        {"", {""}, {" ", "x"}},
        {"секрет", {"секрет"}, {"", "Секрет", "секрет ", "секре"}},
        {"$argon2id$not-a-digest", {}, {"", "$argon2id$not-a-digest", "not-a-digest"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Config.Password = cp(c.stored);
        for (const char* text : c.matching)
            EXPECT_TRUE(PasswordMatches(cp(text))) << text;
        for (const char* text : c.failing)
            EXPECT_FALSE(PasswordMatches(cp(text))) << text;
    }
}

TEST_F(ConfigStore, SetPasswordStoresADigestThatOnlyTheTextMatches) {
    LoadConfig(Config);
    const std::string text = cp("Пароль-1");
    SetPassword(text);
    EXPECT_NE(Config.Password, text);
    // The stored form is an Argon2id digest string, never the text itself.
    EXPECT_TRUE(Config.Password.starts_with("$argon2id$"));
    SaveConfig(Config);
    EXPECT_THAT(store.read(), testing::Not(HasSubstr("Пароль-1")));

    Config = TConfig{};
    LoadConfig(Config);
    EXPECT_TRUE(PasswordMatches(text));
    EXPECT_FALSE(PasswordMatches(cp("пароль-1")));
    // After reloading, the check works against the stored digest only.
    EXPECT_FALSE(PasswordMatches(Config.Password)) << "the digest is not the password";

    SetPassword("");
    // An empty password is stored empty, not as a digest.
    EXPECT_EQ(Config.Password, "");
    EXPECT_TRUE(PasswordMatches(""));
}

} // namespace

// Listing, testing, deleting and copying configurations.
TEST_F(ConfigStore, ConfigurationsAreListedDeletedAndCopiedByName) {
    // Two configurations, a subkey inside one of them, and a key outside the key that holds the
    // configurations.
    store.write("[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\Депо 1\\Config]\n"
                "\"AnsTime\"=dword:0000001e\n"
                "[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\MashTest\\Config]\n"
                "[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\MashTest\\Config\\Inner]\n"
                "[HKEY_LOCAL_MACHINE\\Software\\Other]\n");
    // A Latin name sorts before a Cyrillic one, and the Inner subkey is not a configuration.
    EXPECT_EQ(listConfigs(), (std::vector<std::string>{"MashTest", cp("Депо 1")}));
    EXPECT_TRUE(configExists(cp("Депо 1")));
    EXPECT_TRUE(configExists("mashtest")); // names compare without regard to case
    EXPECT_TRUE(configExists(""));         // the key that holds them all
    EXPECT_FALSE(configExists(cp("Нет такой")));

    // Never the key that holds them all, nor a key inside a configuration.
    EXPECT_FALSE(deleteConfig(""));
    // A path into a configuration's keys is refused, as is a name that does not exist.
    EXPECT_FALSE(deleteConfig("MashTest\\Config"));
    EXPECT_FALSE(deleteConfig(cp("Нет такой")));
    EXPECT_EQ(listConfigs().size(), 2u);

    TConfig copy = filled();
    saveConfigAs(cp("Копия"), copy);
    // saveConfigAs writes under the given name without switching to it.
    EXPECT_EQ(ConfigName, "MashTest");
    ConfigName = cp("Копия");
    TConfig loaded;
    LoadConfig(loaded);
    EXPECT_EQ(loaded.AnsTime, 93);
    EXPECT_EQ(loaded.Starts, "old-starts");

    // Deleting finds the name without regard to case.
    EXPECT_TRUE(deleteConfig("MASHTEST"));
    EXPECT_EQ(listConfigs(), (std::vector<std::string>{cp("Депо 1"), cp("Копия")}));

    // In the Russian collation: Ё after Е, whatever the code of the letter.
    for (const char* name : {"Жук", "ёлка", "Ель", "alpha"})
        saveConfigAs(cp(name), copy);
    EXPECT_EQ(listConfigs(), (std::vector<std::string>{cp("alpha"), cp("Депо 1"), cp("Ель"),
                                                       cp("ёлка"), cp("Жук"), cp("Копия")}));
    // Deleting and copying never touch keys outside the one that holds the configurations.
    EXPECT_NE(store.read().find("[HKEY_LOCAL_MACHINE\\Software\\Other]"), std::string::npos);
}

TEST_F(ConfigStore, NoConfigurationsListNothingAndDamageIsReported) {
    // An empty store has no configurations, and that is no error.
    EXPECT_TRUE(listConfigs().empty());
    if (!TempRegistry::storedInFile())
        return; // the Windows registry cannot be damaged from here
    store.write("[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\A]\nnonsense\n");
    // A line that is neither a key nor a value makes listing throw rather than return a partial
    // list.
    EXPECT_THROW(listConfigs(), ConfigError);
}

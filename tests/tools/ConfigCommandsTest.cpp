// vintor-bank config show|set|set-password|check-password|list, run as processes on a temporary
// store: alone, six at once, and killed in the middle of a change.
#include "platform/NativePath.h"
#include "platform/Registry.h"
#include "support/ChildProcess.h"
#include "support/TempRegistry.h"

#include <chrono>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>
#include <thread>

using testing::HasSubstr;

namespace {

// Runs the program with the given standard input and waits for it.
ProcessResult bank(const std::vector<std::string>& arguments, const std::string& input = {}) {
    return runProcess(VINTOR_BANK, arguments, input);
}

// What show prints for a configuration with no stored values, in the order it prints the fields.
const char* const kDefaults = "QPath=\n"
                              "Starts=\n"
                              "Special=\n"
                              "MaxInvalid=3\n"
                              "MaxForValid=0\n"
                              "AnsTime=25\n"
                              "QTableKey=112\n"
                              "DBAlias=mash\n"
                              "MashTable=Работники цеха эксплуатации\n"
                              "ResTable=Результаты тестирования\n"
                              "Password=<none>\n";

TEST(ConfigCommands, ShowOnANewNamePrintsTheDefaultsAndCreatesTheKey) {
    TempRegistry store;
    const ProcessResult result = bank({"config", "show", "--config", "Новая"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, kDefaults);
    // Opened through the program's own registry layer, which reaches the temporary store set up by
    // TempRegistry.
    registry::Key key;
    EXPECT_TRUE(key.open("Software\\Tolvar Software\\Новая\\Config", false));
}

TEST(ConfigCommands, SetChangesTheNamedFieldsOnly) {
    TempRegistry store;
    const ProcessResult set =
        bank({"--config", "Цех", "config", "set", "Starts=7,152,13,200", "QPath=/home/exam/Вопросы",
              "MaxInvalid=-4", "QTableKey=123", "Special=*", "MashTable=Машинисты"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    const ProcessResult show = bank({"config", "show", "--config", "Цех"});
    // QPath comes back with the path separator appended; the fields not set keep their defaults.
    EXPECT_EQ(show.out, "QPath=/home/exam/Вопросы" + std::string(1, kPathSeparator) +
                            "\n"
                            "Starts=7,152,13,200\n"
                            "Special=*\n"
                            "MaxInvalid=-4\n"
                            "MaxForValid=0\n"
                            "AnsTime=25\n"
                            "QTableKey=123\n"
                            "DBAlias=mash\n"
                            "MashTable=Машинисты\n"
                            "ResTable=Результаты тестирования\n"
                            "Password=<none>\n");
    EXPECT_THAT(store.read(), HasSubstr("\"Starts\"=hex(1):07,00,98,00,0d,00,18,04,00,00\n"));

    // An empty Starts clears the offsets.
    EXPECT_EQ(bank({"config", "set", "Starts=", "--config", "Цех"}).exitCode, 0);
    EXPECT_THAT(bank({"config", "show", "--config", "Цех"}).out, HasSubstr("\nStarts=\n"));
}

TEST(ConfigCommands, BadAssignmentsFailBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::string> assignments;
        int exitCode;
        const char* message;
    };
    // Every case starts with the valid AnsTime=30, so a bad assignment after it has to stop the
    // whole change. Names are case-sensitive, 2147483648 is one past the largest 32-bit int,
    // QTableKey takes 0 to 65535, an offset of 0 or 256 is refused, and QPath needs a Windows-1251
    // form. A malformed call gives exit code 2.
    const std::vector<Case> cases = {
        {{"AnsTime=30", "Unknown=1"}, 1, "\"Unknown\""},
        {{"AnsTime=30", "ansTime=31"}, 1, "\"ansTime\""},
        {{"AnsTime=30", "MaxInvalid=abc"}, 1, "\"MaxInvalid\""},
        {{"AnsTime=30", "MaxInvalid=2147483648"}, 1, "\"MaxInvalid\""},
        {{"AnsTime=30", "AnsTime=5x"}, 1, "\"AnsTime\""},
        {{"AnsTime=30", "QTableKey=65536"}, 1, "\"QTableKey\""},
        {{"AnsTime=30", "QTableKey=-1"}, 1, "\"QTableKey\""},
        {{"AnsTime=30", "Starts=1,0,3"}, 1, "\"Starts\""},
        {{"AnsTime=30", "Starts=1,,3"}, 1, "\"Starts\""},
        {{"AnsTime=30", "Starts=256"}, 1, "\"Starts\""},
        {{"AnsTime=30", "QPath=/日本"}, 1, "Windows-1251"},
        {{"AnsTime=30", "Password=Тайна"}, 1, "Пароль нельзя задавать в командной строке"},
        {{"AnsTime=30", "Password="}, 1, "config set-password"},
        {{"AnsTime=30", "NoEquals"}, 2, "Использование"},
        {{}, 2, "Использование"},
    };
    TempRegistry store;
    // A first change makes the store exist, so any later write would show in the comparison.
    ASSERT_EQ(bank({"config", "set", "AnsTime=20"}).exitCode, 0);
    const std::string before = store.read();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.assignments));
        std::vector<std::string> arguments{"config", "set"};
        arguments.insert(arguments.end(), c.assignments.begin(), c.assignments.end());
        const ProcessResult result = bank(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_THAT(result.err, HasSubstr(c.message));
        EXPECT_EQ(store.read(), before);
    }
}

// The password travels on standard input only: a command line is readable by every process.
TEST(ConfigCommands, PasswordIsSetAndCheckedFromStandardInputAsADigest) {
    TempRegistry store;
    EXPECT_EQ(bank({"config", "check-password"}, "").exitCode, 0) << "no password: empty text";
    EXPECT_EQ(bank({"config", "check-password"}, "x\n").exitCode, 1);

    // The password is stored only as a digest: the store never holds the text, and show prints
    // <digest>.
    ProcessResult result = bank({"config", "set-password"}, "Тайна 42\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(store.read(), testing::Not(HasSubstr("Тайна")));
    EXPECT_THAT(bank({"config", "show"}).out, HasSubstr("\nPassword=<digest>\n"));

    struct Case {
        const char* input;
        int exitCode;
    };
    // A final LF or CRLF, or none, is accepted; a change of case or a missing character fails, and
    // so do an empty line and no input.
    for (const Case& c : std::vector<Case>{{"Тайна 42\n", 0},
                                           {"Тайна 42\r\n", 0},
                                           {"Тайна 42", 0},
                                           {"тайна 42\n", 1},
                                           {"Тайна 4\n", 1},
                                           {"\n", 1},
                                           {"", 1}}) {
        result = bank({"config", "check-password"}, c.input);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.input;
        EXPECT_EQ(result.out, "");
    }

    // Nothing on standard input changes nothing; an empty line removes the password.
    const std::string before = store.read();
    result = bank({"config", "set-password"}, "");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr("Пароль не введён"));
    EXPECT_EQ(store.read(), before);
    ASSERT_EQ(bank({"config", "set-password"}, "\n").exitCode, 0);
    EXPECT_THAT(bank({"config", "show"}).out, HasSubstr("\nPassword=<none>\n"));
    EXPECT_EQ(bank({"config", "check-password"}, "\n").exitCode, 0);
}

TEST(ConfigCommands, PasswordInTheClearFromAnEarlierInstallationIsAccepted) {
    TempRegistry store;
    // A value stored as clear text is still checked, but show masks it as <clear>.
    store.write("[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\MashTest\\Config]\n"
                "\"Password\"=\"старый\"\n");
    const ProcessResult show = bank({"config", "show"});
    EXPECT_THAT(show.out, HasSubstr("\nPassword=<clear>\n"));
    EXPECT_THAT(show.out, testing::Not(HasSubstr("старый")));
    EXPECT_EQ(bank({"config", "check-password"}, "старый\n").exitCode, 0);
    EXPECT_EQ(bank({"config", "check-password"}, "новый\n").exitCode, 1);
}

TEST(ConfigCommands, ListPrintsTheConfigurationsInRussianOrder) {
    TempRegistry store;
    EXPECT_EQ(bank({"config", "list"}).out, "");
    // Each show creates that configuration, so list has six names.
    for (const char* name : {"Цех", "MashTest", "депо", "alpha", "Жук", "ёлка"})
        ASSERT_EQ(bank({"config", "show", "--config", name}).exitCode, 0);
    const ProcessResult result = bank({"config", "list"});
    EXPECT_EQ(result.exitCode, 0);
    // Latin names come first ignoring case, then Cyrillic ones, also ignoring case, with ё placed
    // between е and ж: депо, ёлка, Жук.
    EXPECT_EQ(result.out, "alpha\nMashTest\nдепо\nёлка\nЖук\nЦех\n");
}

TEST(ConfigCommands, StoreThatCannotBeReadIsAnErrorNotTheDefaults) {
    if (!TempRegistry::storedInFile())
        GTEST_SKIP() << "the registry is the system's own: there is no store file to take away";
    TempRegistry store;
    // A directory in place of the store file makes it unreadable.
    std::filesystem::create_directory(store.file());
    // Without --config each command uses MashTest; each has to fail with exit code 1 and name the
    // directory, not fall back to the defaults.
    for (const std::vector<std::string>& command : {std::vector<std::string>{"config", "show"},
                                                    {"config", "check-password"},
                                                    {"themes", "--config", "MashTest"}}) {
        const ProcessResult result = bank(command, "\n");
        EXPECT_EQ(result.exitCode, 1) << command.front();
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err,
                    HasSubstr("Ошибка: Не удаётся открыть конфигурацию \"MashTest\": "));
        EXPECT_THAT(result.err, HasSubstr("\"" + store.file().string() + "\": это каталог"));
    }
}

TEST(ConfigCommands, FailuresAreToldInRussianWithExitCodeOne) {
    TempRegistry store;
    // A dword where a text value is expected is an error naming the field.
    store.write("[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\MashTest\\Config]\n"
                "\"QPath\"=dword:00000001\n");
    ProcessResult result = bank({"config", "show"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr("Ошибка: "));
    EXPECT_THAT(result.err, HasSubstr("\"QPath\""));
    EXPECT_EQ(result.out, "");

    if (TempRegistry::storedInFile()) { // the Windows registry cannot be damaged from here
        store.write("[HKEY_LOCAL_MACHINE\\Software]\nbroken\n");
        result = bank({"config", "list"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.err, HasSubstr(store.file().string()));
        EXPECT_THAT(result.err, HasSubstr("строка 4"));
    }

    // An extra argument, an unknown subcommand and no subcommand each give exit code 2.
    EXPECT_EQ(bank({"config", "show", "extra"}).exitCode, 2);
    EXPECT_EQ(bank({"config", "frobnicate"}).exitCode, 2);
    EXPECT_EQ(bank({"config"}).exitCode, 2);
}

// The six fields that the writers below set.
const std::vector<std::string> kFields = {"QPath",       "AnsTime",   "MaxInvalid",
                                          "MaxForValid", "QTableKey", "DBAlias"};

// QPath and DBAlias get the number as a path such as "/7/", the other fields the number itself, so
// numberIn and storedFields can read each one back as that number.
std::string assignment(const std::string& field, int value) {
    if (field == "QPath" || field == "DBAlias")
        return field + "=/" + std::to_string(value) + "/";
    return field + "=" + std::to_string(value);
}

// The digits of a text such as "/7/" as a number.
int numberIn(const std::u16string& text) {
    // Non-digits are skipped, so "/7/" gives 7 and a text without digits gives 0.
    int number = 0;
    for (const char16_t unit : text)
        if (unit >= u'0' && unit <= u'9')
            number = number * 10 + (unit - u'0');
    return number;
}

// The six fields as stored now, each as the number it was set to (-1 when missing).
std::vector<int> storedFields() {
    // One optional per field, in kFields order; a DWORD is taken as it is, anything else goes
    // through numberIn.
    const registry::KeyValues values =
        registry::readValues("Software\\Tolvar Software\\MashTest\\Config", kFields);
    std::vector<int> numbers;
    for (const auto& value : values.values) {
        int number = -1;
        if (value) {
            if (const auto dword = registry::dwordOf(*value))
                number = static_cast<int>(*dword);
            else
                number = numberIn(registry::stringOf(*value));
        }
        numbers.push_back(number);
    }
    return numbers;
}

// Six processes each change a different field at the same time; all six must end at the round's
// value, so no writer's change overwrote another's. Round 2 does it again over stored values.
TEST(ConfigCommands, SixWritersOfDifferentFieldsAtOnceLoseNothing) {
    TempRegistry store;
    for (int round = 1; round <= 2; ++round) {
        std::vector<pid_t> writers;
        for (const std::string& field : kFields)
            writers.push_back(
                startProcess(VINTOR_BANK, {"config", "set", assignment(field, round)}));
        for (const pid_t writer : writers)
            EXPECT_EQ(waitProcess(writer), 0);
        EXPECT_EQ(storedFields(), std::vector<int>(kFields.size(), round)) << "round " << round;
    }
}

// Killed at any moment, a change of several fields is applied whole or not at all.
TEST(ConfigCommands, KilledSetLeavesAllOfItsFieldsOrNone) {
    if (!TempRegistry::storedInFile())
        GTEST_SKIP() << "the Windows registry applies each change whole itself";
    TempRegistry store;
    // Every change rewrites this too, so that a change takes long enough to be hit.
    registry::writeValues("Software\\Ballast",
                          {{"Data", registry::stringValue(std::u16string(300'000, u'ж'))}});
    // One call that sets all six fields to value, so a half-applied change shows as mixed numbers.
    auto setAll = [](int value) {
        std::vector<std::string> arguments{"config", "set"};
        for (const std::string& field : kFields)
            arguments.push_back(assignment(field, value));
        return arguments;
    };
    // Starting from 0 gives applied a known value for the first round.
    ASSERT_EQ(runProcess(VINTOR_BANK, setAll(0)).exitCode, 0);
    int applied = 0;
    std::mt19937 random(12345);
    for (int round = 1; round <= 8; ++round) {
        SCOPED_TRACE(round);
        const pid_t writer = startProcess(VINTOR_BANK, setAll(round));
        // Odd rounds busy-wait until the writer's temporary file appears, or it ends, then kill
        // it; even rounds kill after up to 0.3 s, the delays being the same each run because of
        // the fixed seed.
        if (round % 2 == 1) {
            // In the middle of its write: its temporary file is there.
            while (store.temporaryFiles().empty() && processRunning(writer)) {
            }
        } else {
            // Anywhere from its start to its end.
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 300'000));
        }
        killProcess(writer);
        waitProcess(writer);

        // applied follows the last round whose change survived whole; e.g. if round 3 was killed
        // before it took effect, all six fields must still hold the last applied round's value.
        const std::vector<int> fields = storedFields();
        if (fields == std::vector<int>(kFields.size(), round))
            applied = round;
        EXPECT_EQ(fields, std::vector<int>(kFields.size(), applied)) << "a half-applied change";
        // A temporary file left behind may only be readable and writable by its owner.
        for (const auto& file : store.temporaryFiles())
            EXPECT_EQ(std::filesystem::status(file).permissions(),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // The next writer goes on from there and clears what the killed ones left.
    ASSERT_EQ(runProcess(VINTOR_BANK, setAll(99)).exitCode, 0);
    EXPECT_EQ(storedFields(), std::vector<int>(kFields.size(), 99));
    EXPECT_TRUE(store.temporaryFiles().empty());
}

} // namespace

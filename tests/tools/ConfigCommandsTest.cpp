// vintor-bank config show|set|check-password|list, run as a process on a temporary store.
#include "platform/NativePath.h"
#include "platform/Registry.h"
#include "support/ChildProcess.h"
#include "support/TempRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace {

ProcessResult bank(const std::vector<std::string>& arguments, const std::string& input = {}) {
    return runProcess(VINTOR_BANK, arguments, input);
}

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

    EXPECT_EQ(bank({"config", "set", "Starts=", "--config", "Цех"}).exitCode, 0);
    EXPECT_THAT(bank({"config", "show", "--config", "Цех"}).out, HasSubstr("\nStarts=\n"));
}

TEST(ConfigCommands, BadAssignmentsFailBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::string> assignments;
        int exitCode;
        const char* message;
    };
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
        {{"AnsTime=30", "Password=日本"}, 1, "Windows-1251"},
        {{"AnsTime=30", "NoEquals"}, 2, "Использование"},
        {{}, 2, "Использование"},
    };
    TempRegistry store;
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

TEST(ConfigCommands, PasswordIsStoredAsADigestAndCheckedFromStandardInput) {
    TempRegistry store;
    EXPECT_EQ(bank({"config", "check-password"}, "").exitCode, 0) << "no password: empty text";
    EXPECT_EQ(bank({"config", "check-password"}, "x\n").exitCode, 1);

    ASSERT_EQ(bank({"config", "set", "Password=Тайна 42"}).exitCode, 0);
    EXPECT_THAT(store.read(), testing::Not(HasSubstr("Тайна")));
    EXPECT_THAT(bank({"config", "show"}).out, HasSubstr("\nPassword=<digest>\n"));

    struct Case {
        const char* input;
        int exitCode;
    };
    for (const Case& c : std::vector<Case>{{"Тайна 42\n", 0},
                                           {"Тайна 42\r\n", 0},
                                           {"Тайна 42", 0},
                                           {"тайна 42\n", 1},
                                           {"Тайна 4\n", 1},
                                           {"\n", 1},
                                           {"", 1}}) {
        const ProcessResult result = bank({"config", "check-password"}, c.input);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.input;
        EXPECT_EQ(result.out, "");
    }
}

TEST(ConfigCommands, PasswordInTheClearFromAnEarlierInstallationIsAccepted) {
    TempRegistry store;
    store.write("[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\MashTest\\Config]\n"
                "\"Password\"=\"старый\"\n");
    const ProcessResult show = bank({"config", "show"});
    EXPECT_THAT(show.out, HasSubstr("\nPassword=<clear>\n"));
    EXPECT_THAT(show.out, testing::Not(HasSubstr("старый")));
    EXPECT_EQ(bank({"config", "check-password"}, "старый\n").exitCode, 0);
    EXPECT_EQ(bank({"config", "check-password"}, "новый\n").exitCode, 1);
}

TEST(ConfigCommands, ListPrintsTheConfigurationsInRegistryOrder) {
    TempRegistry store;
    EXPECT_EQ(bank({"config", "list"}).out, "");
    for (const char* name : {"Цех", "MashTest", "депо", "alpha"})
        ASSERT_EQ(bank({"config", "show", "--config", name}).exitCode, 0);
    const ProcessResult result = bank({"config", "list"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "alpha\nMashTest\nдепо\nЦех\n");
}

TEST(ConfigCommands, FailuresAreToldInRussianWithExitCodeOne) {
    TempRegistry store;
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

    EXPECT_EQ(bank({"config", "show", "extra"}).exitCode, 2);
    EXPECT_EQ(bank({"config", "frobnicate"}).exitCode, 2);
    EXPECT_EQ(bank({"config"}).exitCode, 2);
}

} // namespace

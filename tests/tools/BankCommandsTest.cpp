// vintor-bank's bank commands, run as a program on a small bank written here.
#include "base/SafeFile.h"
#include "base/Win1251.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

std::ostream& operator<<(std::ostream& os, const Outcome& run) {
    return os << "exit " << run.exitCode << "\nstdout:\n"
              << run.out.toStdString() << "stderr:\n"
              << run.err.toStdString();
}

// A question file in Windows-1251 with CR LF line ends, from UTF-8 lines.
std::string question(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        text += win1251::fromUtf8(line) + "\r\n";
    return text;
}

class BankCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        bank = dir.path() + "/bank/";
        write("null.bmp", "BM");
        write("Сигналы/1.tmq", question({"Текст", "", "2", "ИСИ", "", "Что означает",
                                         "красный огонь?", "", "Путь свободен", "", "Стой"}));
        write("Сигналы/2.tmq", question({"Текст", "Порядок", "2 1", "ИСИ", "", "Порядок?", "",
                                         "Второе", "", "Первое"}));
        write("Сигналы/10.tmq", question({"Текст", "", "1", "ИСИ", "", "Вопрос 10", "", "Да"}));
        write("Сигналы/10.jpg", "JPG");
        write("Сигналы/3.num", "");
        write("тормоза/5.tmq", question({"Текст", "", "1 3", "ПТЭ", "", "Кран \"№ 395\"\\", "", "a",
                                         "", "b", "", "c"}));
        std::filesystem::create_directories(native(".old"));
        std::filesystem::create_directories(native("Пустая"));
        write("Пустая/0.num", "");
    }

    std::filesystem::path native(const std::string& name) const {
        return std::filesystem::path(bank.toStdString()) / std::filesystem::path(name);
    }

    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(native(name).parent_path());
        writeFileAtomically(native(name), bytes);
    }

    std::string read(const std::string& name) const { return readWholeFile(native(name)); }

    Outcome run(const QStringList& arguments, const QString& workingDirectory = {}) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VINTOR_REGISTRY", dir.path() + "/registry.reg");
        process.setProcessEnvironment(environment);
        if (!workingDirectory.isEmpty())
            process.setWorkingDirectory(workingDirectory);
        process.start(VINTOR_BANK, arguments);
        Outcome result;
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    Outcome runInBank(QStringList arguments) const {
        return run(QStringList{"--qpath", bank} + arguments);
    }

    QTemporaryDir dir;
    QString bank;
};

TEST_F(BankCommands, ThemesListsNameCountAndShare) {
    const Outcome r = runInBank({"themes"});
    ASSERT_EQ(r.exitCode, 0) << r;
    EXPECT_EQ(r.out, "Пустая\t0\t0\nСигналы\t3\t3\nтормоза\t1\t1\n");
}

TEST_F(BankCommands, ThemesReportsACountFileThatDoesNotConvert) {
    write("Сигналы/x.num", "");
    std::filesystem::remove(native("Сигналы/3.num"));
    const Outcome r = runInBank({"themes"});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_EQ(r.out, "Пустая\t0\t0\nСигналы\t3\t1\nтормоза\t1\t1\n");
    EXPECT_TRUE(r.err.contains("\"x\" не является целым числом")) << r;
}

TEST_F(BankCommands, QuestionDirectoryWithoutSeparatorOrRelative) {
    QString withoutSeparator = bank;
    withoutSeparator.chop(1);
    EXPECT_EQ(run({"themes", "--qpath", withoutSeparator}).out, runInBank({"themes"}).out);
    EXPECT_EQ(run({"--qpath", "bank", "themes"}, dir.path()).out, runInBank({"themes"}).out);
}

TEST_F(BankCommands, ListGivesPaddedEntriesOfATheme) {
    const Outcome r = runInBank({"list", "СИГНАЛЫ"});
    ASSERT_EQ(r.exitCode, 0) << r;
    const QString directory = bank + "Сигналы/";
    EXPECT_EQ(r.out, directory + "00000001.tmq\n" + directory + "00000002.tmq\n" + directory +
                         "00000010.tmq\n");
}

TEST_F(BankCommands, UnknownThemeFails) {
    const Outcome r = runInBank({"list", "Связь"});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.startsWith("Ошибка: Тема \"Связь\" не найдена")) << r;
}

TEST_F(BankCommands, ShowPrintsTheQuestionAsJson) {
    const Outcome r = run({"show", bank + "Сигналы/10.tmq"});
    ASSERT_EQ(r.exitCode, 0) << r;
    EXPECT_EQ(r.out, "{\"Index\":1,\"Ordered\":false,\"Picture\":\"" + bank +
                         "Сигналы/10.jpg\",\"Answer\":\"1\",\"Reference\":\"ИСИ\",\"Text\":"
                         "\"Вопрос 10\",\"Variants\":[\" 1. Да\"]}\n");
}

TEST_F(BankCommands, ShowEscapesQuotesBackslashesAndKeepsCr) {
    const Outcome r = runInBank({"show", "--theme", "Тормоза", "1"});
    ASSERT_EQ(r.exitCode, 0) << r;
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r;
    EXPECT_EQ(object["Text"].toString(), "Кран \"№ 395\"\\");
    EXPECT_EQ(object["Answer"].toString(), "1 3");
    EXPECT_EQ(object["Variants"].toArray().size(), 3);

    const Outcome multiline = runInBank({"show", "--theme", "Сигналы", "1"});
    EXPECT_TRUE(multiline.out.contains("\"Text\":\"Что означает\\rкрасный огонь?\"")) << multiline;
}

TEST_F(BankCommands, ShowThemePrintsEveryQuestionAndReportsTheOnesThatFail) {
    write("Сигналы/4.tmq", question({"Текст"}));
    write("Сигналы/07.tmq", question({"Текст", "", "1"})); // listed, but 7.tmq does not exist
    const Outcome r = runInBank({"show", "--theme", "Сигналы"});
    EXPECT_EQ(r.exitCode, 1) << r;
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r;
    EXPECT_TRUE(lines[0].startsWith("{\"Index\":1,")) << r;
    EXPECT_TRUE(lines[1].startsWith("{\"Index\":2,\"Ordered\":true,")) << r;
    EXPECT_TRUE(lines[2].startsWith("{\"Index\":5,")) << r;
    EXPECT_TRUE(r.err.contains("вопрос 3:")) << r;
    EXPECT_TRUE(r.err.contains("вопрос 4:")) << r;
}

TEST_F(BankCommands, ShowNumberOutsideTheThemeFails) {
    const Outcome r = runInBank({"show", "--theme", "Сигналы", "4"});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.startsWith("Ошибка: ")) << r;
}

TEST_F(BankCommands, TicketNamesTheRealFilesBelowTheQuestionDirectory) {
    // Shares 0, 3 and 1. With offset 2, ticket 2 takes positions 1, 2, 0 of Сигналы; with
    // offset 1, ticket 3 takes positions 0, 1, 2.
    const Outcome r = runInBank({"ticket", "2", "--starts", "9,2,200"});
    ASSERT_EQ(r.exitCode, 0) << r;
    // A backslash between theme and file name on every platform, as the results table has it.
    EXPECT_EQ(r.out, "Сигналы\\2.tmq\nСигналы\\10.tmq\nСигналы\\1.tmq\nтормоза\\5.tmq\n");
    EXPECT_EQ(runInBank({"ticket", "3", "--starts", "9,1,200"}).out,
              "Сигналы\\1.tmq\nСигналы\\2.tmq\nСигналы\\10.tmq\nтормоза\\5.tmq\n");
}

TEST_F(BankCommands, TicketRefusesOffsetsThatDoNotMatchTheThemes) {
    for (const char* starts : {"1,2", "1,2,3,4", ""}) {
        const Outcome r = runInBank({"ticket", "1", "--starts", starts});
        EXPECT_EQ(r.exitCode, 1) << r;
        EXPECT_TRUE(r.err.contains("а тем в банке вопросов 3")) << r;
        EXPECT_EQ(r.out, "") << r;
    }
    for (const char* starts : {"1,x,3", "1,256,3", "1,,3", "1,-1,3"}) {
        const Outcome r = runInBank({"ticket", "1", "--starts", starts});
        EXPECT_EQ(r.exitCode, 1) << r;
        EXPECT_TRUE(r.err.contains("Неверное начальное смещение")) << r;
    }
    EXPECT_FALSE(QFile::exists(dir.path() + "/registry.reg"));
}

TEST_F(BankCommands, WrongCallsPrintTheUsage) {
    for (const QStringList& arguments :
         {QStringList{"ticket", "0", "--starts", "1,1,1"}, QStringList{"ticket", "x"},
          QStringList{"list"}, QStringList{"judge", "a"}, QStringList{"scramble"},
          QStringList{"themes", "--starts", "1"}, QStringList{"list", "a", "--theme", "b"}}) {
        const Outcome r = runInBank(arguments);
        EXPECT_EQ(r.exitCode, 2) << arguments.join(' ').toStdString() << r;
        EXPECT_TRUE(r.err.startsWith("Использование:")) << r;
    }
}

TEST_F(BankCommands, ConfigurationGivesQuestionDirectoryAndOffsetsAndIsNotWritten) {
    // Starts holds the codes 9, 2 and 200, as UTF-16LE text.
    const std::string store = "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\Депо\\Config]\r\n"
                              "\"QPath\"=\"" +
                              bank.toStdString() +
                              "\"\r\n"
                              "\"Starts\"=hex(1):09,00,02,00,c8,00,00,00\r\n";
    writeFileAtomically(std::filesystem::path(dir.path().toStdString()) / "registry.reg", store);
    const Outcome themes = run({"themes", "--config", "Депо"});
    ASSERT_EQ(themes.exitCode, 0) << themes;
    EXPECT_EQ(themes.out, runInBank({"themes"}).out);
    const Outcome ticket = run({"--config", "Депо", "ticket", "2"});
    ASSERT_EQ(ticket.exitCode, 0) << ticket;
    EXPECT_EQ(ticket.out, runInBank({"ticket", "2", "--starts", "9,2,200"}).out);
    // --qpath with the offsets of the configuration.
    EXPECT_EQ(runInBank({"--config", "Депо", "ticket", "2"}).out, ticket.out);
    EXPECT_EQ(readWholeFile(std::filesystem::path(dir.path().toStdString()) / "registry.reg"),
              store);
    // A configuration without offsets has none for the three themes.
    const Outcome fresh = runInBank({"--config", "Новая", "ticket", "1"});
    EXPECT_EQ(fresh.exitCode, 1) << fresh;
    EXPECT_TRUE(fresh.err.contains("Начальных смещений билетов 0, а тем в банке вопросов 3"))
        << fresh;
}

TEST_F(BankCommands, JudgePrintsOneForACorrectAnswer) {
    const QString ordered = bank + "Сигналы/2.tmq";
    const QString unordered = bank + "тормоза/5.tmq";
    const struct {
        QString file;
        QString answer;
        QString expected;
    } cases[] = {{ordered, "2 1", "1\n"},   {ordered, "1 2", "0\n"}, {unordered, "3 1", "1\n"},
                 {unordered, "1,3", "1\n"}, {unordered, "1", "0\n"}, {unordered, "", "0\n"}};
    for (const auto& c : cases) {
        const Outcome r = run({"judge", c.file, c.answer});
        EXPECT_EQ(r.exitCode, 0) << r;
        EXPECT_EQ(r.out, c.expected) << c.answer.toStdString();
    }
}

TEST_F(BankCommands, ScrambleAndUnscrambleRoundTrip) {
    const std::string before = read("Сигналы/1.tmq");
    ASSERT_EQ(run({"scramble", bank + "Сигналы/1.tmq", bank + "Сигналы/2.tmq"}).exitCode, 0);
    EXPECT_EQ(read("Сигналы/1.tmq").substr(0, 6), win1251::fromUtf8("Шифр\r\n"));
    EXPECT_NE(read("Сигналы/1.tmq"), before);
    const Outcome shown = run({"show", bank + "Сигналы/1.tmq"});
    EXPECT_TRUE(shown.out.contains("\"Text\":\"Что означает\\rкрасный огонь?\"")) << shown;
    const std::string scrambled = read("Сигналы/1.tmq");
    ASSERT_EQ(run({"scramble", bank + "Сигналы/1.tmq"}).exitCode, 0);
    EXPECT_EQ(read("Сигналы/1.tmq"), scrambled);
    ASSERT_EQ(run({"unscramble", bank + "Сигналы/1.tmq"}).exitCode, 0);
    EXPECT_EQ(read("Сигналы/1.tmq"), before);
}

TEST_F(BankCommands, ScrambleRefusesAFileItWouldDamageAndGoesOnWithTheOthers) {
    std::string bad = question({"Текст", "", "1", "Справка", "", "Вопрос", "", "Да"});
    bad.insert(bad.find(win1251::fromUtf8("Да")), "\x8A"); // scrambles to LF
    write("Сигналы/20.tmq", bad);
    const std::string good = read("Сигналы/1.tmq");
    const Outcome r = run({"scramble", bank + "Сигналы/20.tmq", bank + "Сигналы/1.tmq"});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.contains("20.tmq")) << r;
    EXPECT_TRUE(r.err.contains("строку 8")) << r;
    EXPECT_EQ(read("Сигналы/20.tmq"), bad);
    EXPECT_NE(read("Сигналы/1.tmq"), good);
}

TEST_F(BankCommands, ThemesTellWhatWasSkippedAndEscapeControlCharacters) {
    std::filesystem::create_directories(native("信号"));
    std::filesystem::create_directories(native("сигналы"));
    write("Сигналы/\uff13.num", "");
    std::filesystem::create_directories(native("Новая\tтема\nвторая строка"));
    const Outcome r = runInBank({"themes"});
    EXPECT_EQ(r.exitCode, 0) << r;
    EXPECT_EQ(r.out, "Новая\\tтема\\nвторая строка\t0\t1\nПустая\t0\t0\nСигналы\t3\t3\n"
                     "тормоза\t1\t1\n");
    for (const char* told :
         {"Пропущено: \"信号\": папка не стала темой: в имени есть символы, которых нет в "
          "кодировке Windows-1251\n",
          "Пропущено: \"сигналы\": папка не стала темой: тема \"Сигналы\" называется так же",
          "Пропущено: \"Сигналы/\uff13.num\": не файл числа вопросов: в имени есть символы"})
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(told))) << told << r;
}

TEST_F(BankCommands, WhatIsNoQuestionFileIsRefusedInRussianNamingIt) {
    std::string many = question({"Текст", "", "1", "ИСИ", "", "Вопрос"});
    for (int k = 0; k < 256; ++k)
        many += "\r\nВариант\r\n";
    write("Сигналы/30.tmq", many);
    write("Сигналы/31.tmq", std::string(1024 * 1024 + 1, 'x'));
    const struct {
        QString file;
        QString message;
    } cases[] = {
        {bank + "Сигналы/30.tmq",
         "Ошибка: В файле вопроса \"" + bank + "Сигналы/30.tmq\" больше 255 вариантов ответа"},
        {bank + "Сигналы/31.tmq",
         "Ошибка: Не удаётся прочитать файл \"" + bank + "Сигналы/31.tmq\": файл больше 1 МБ"},
        {bank, "Ошибка: Не удаётся прочитать файл \"" + bank + "\": это каталог"},
    };
    for (const auto& c : cases) {
        const Outcome r = run({"show", c.file});
        EXPECT_EQ(r.exitCode, 1) << r;
        EXPECT_TRUE(r.err.startsWith(c.message)) << r;
        EXPECT_EQ(r.out, "") << r;
    }
}

TEST_F(BankCommands, ScrambleRefusesANulWithTextAfterItAndLeavesTheFile) {
    std::string withNul = question({"Текст", "", "1", "ИСИ", "", "Вопрос", "", "Да"});
    withNul.insert(withNul.find(win1251::fromUtf8("Вопрос")), 1, '\0');
    write("Сигналы/40.tmq", withNul);
    const Outcome r = run({"scramble", bank + "Сигналы/40.tmq"});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.contains("40.tmq\" не изменён: в строке 6 есть нулевой байт")) << r;
    EXPECT_EQ(read("Сигналы/40.tmq"), withNul);
}

TEST_F(BankCommands, MissingFileIsReportedInRussian) {
    const Outcome r = run({"show", bank + "Сигналы/99.tmq"});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.startsWith("Ошибка: Не удаётся открыть файл")) << r;
}

} // namespace

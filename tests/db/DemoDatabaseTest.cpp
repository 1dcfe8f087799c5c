// The demonstration database made from data/demo/mash.sql, as the run command makes it.
#include "DbTestSupport.h"
#include "db/Database.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// These names must be exactly the two tables the SQL script creates, since the first test compares
// the data source's whole table list with them.
const QString kDrivers = QStringLiteral("Работники цеха эксплуатации");
const QString kResults = QStringLiteral("Результаты тестирования");

// Members are built in declaration order: dir first, then file inside it, then source, which
// registers the data source "mash" for that path before SetUp writes the file. Its destructor
// removes the registration after each test.
class DemoDatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
        ASSERT_FALSE(sqlite3.isEmpty()) << "the sqlite3 command is part of the set-up";
        QProcess process;
        process.setStandardInputFile(VINTOR_SOURCE_DIR "/data/demo/mash.sql");
        // The script is fed on standard input. -bail makes sqlite3 stop at the first failing
        // statement, so a broken script gives a non-zero exit code and its error text in the
        // assertion message.
        process.start(sqlite3, {"-bail", file});
        ASSERT_TRUE(process.waitForFinished());
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        // Registration happens in a member initializer, where ASSERT cannot be used, so its
        // outcome is checked here.
        ASSERT_TRUE(source.registered);
    }

    QTemporaryDir dir;
    const QString file = dir.filePath("mash.sqlite");
    ScopedDataSource source{"mash", file};
};

} // namespace

// The demonstration needs enough drivers to be useful, at most 20. It also needs personnel numbers
// on both sides of the exam limit of 5000.
TEST_F(DemoDatabaseTest, HoldsTheDriversAndAnEmptyResultsTable) {
    EXPECT_EQ(UserTables("mash"), (QStringList{kDrivers, kResults}));

    DbTable drivers("mash", kDrivers);
    drivers.open();
    const std::vector<DbRow> rows = drivers.readRows();
    EXPECT_GE(rows.size(), 12u);
    EXPECT_LE(rows.size(), 20u);
    QSet<QString> names;
    int belowExamLimit = 0;
    for (const DbRow& row : rows) {
        const int tabNo = row.value("Таб №").toInt();
        EXPECT_GT(tabNo, 0);
        belowExamLimit += tabNo < 5000;
        const QString surname = row.value("Фамилия").toString();
        const QString givenNames = row.value("Имя Отчество").toString();
        EXPECT_FALSE(surname.isEmpty());
        // Splitting on single spaces and asking for 2 parts means exactly one space: a missing
        // second name gives 1 part, and a doubled space gives 3.
        EXPECT_EQ(givenNames.split(' ').size(), 2) << givenNames.toStdString();
        names << surname + ' ' + givenNames;
    }
    // The set drops duplicate full names, so a repeated driver makes it smaller than the row
    // count.
    EXPECT_EQ(names.size(), static_cast<qsizetype>(rows.size())) << "every driver once";
    EXPECT_GT(belowExamLimit, 0);
    EXPECT_LT(belowExamLimit, static_cast<int>(rows.size()));

    DbTable results("mash", kResults);
    results.open();
    // The results table starts empty, so the first demonstration run begins with no recorded
    // tickets.
    EXPECT_TRUE(results.readRows().empty());
}

TEST_F(DemoDatabaseTest, ResultsTableTakesTheRowsOfATicketRun) {
    {
        // The scope destroys the table object before runSql opens the file through a connection of
        // its own.
        DbTable results("mash", kResults);
        results.open();
        results.appendRow({{"Таб N", 5012},
                           {"Дата", QDate(2024, 5, 14)},
                           {"Билет", 42},
                           {"Сдал", false},
                           {"Тип", 1},
                           {"Вопрос", QStringLiteral("Сигналы/7.tmq")}});
        // This row gives no "Вопрос", so the column is stored as NULL, and ifnull prints it as
        // '-'.
        results.appendRow({{"Таб N", 5012},
                           {"Дата", QDate(2024, 5, 14)},
                           {"Билет", 43},
                           {"Сдал", true},
                           {"Тип", 1}});
    }
    // "Код" numbers the rows 1 and 2 in append order. SQLite stores the false and true values of
    // "Сдал" as 0 and 1.
    EXPECT_EQ(runSql(file, {QStringLiteral("SELECT \"Код\" || ' ' || \"Дата\" || ' ' || \"Сдал\" "
                                           "|| ' ' || ifnull(\"Вопрос\", '-') FROM \"%1\"")
                                .arg(kResults)}),
              (QStringList{"1 2024-05-14 0 Сигналы/7.tmq", "2 2024-05-14 1 -"}));
}

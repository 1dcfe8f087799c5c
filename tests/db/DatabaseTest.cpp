// The database layer on a real SQLite file reached through a data source.
#include "db/Database.h"
#include "DbTestSupport.h"

#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kDrivers = QStringLiteral("Работники цеха эксплуатации");
const QString kResults = QStringLiteral("Результаты тестирования");

class DatabaseTest : public testing::Test {
protected:
    // The AUTOINCREMENT key makes SQLite create its sqlite_sequence system table, which the last
    // query confirms so the listing test can show it left out. Table y with one row shows whether
    // SQL text in names or values ran, and the view checks that views are left out too.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QStringList created = runSql(
            file, {QStringLiteral("CREATE TABLE \"%1\" (\"Таб №\" INTEGER PRIMARY KEY, "
                                  "\"Фамилия\" TEXT, \"Имя Отчество\" TEXT)")
                       .arg(kDrivers),
                   QStringLiteral("INSERT INTO \"%1\" VALUES (5003, 'Огурцов', 'Семён Захарович'),"
                                  " (4999, 'Лапшин', NULL), (5001, 'Ёлкин', 'Тимофей Аркадьевич')")
                       .arg(kDrivers),
                   QStringLiteral("CREATE TABLE \"%1\" (\"Код\" INTEGER PRIMARY KEY AUTOINCREMENT,"
                                  " \"Таб N\" INTEGER, \"Дата\" DATE, \"Билет\" INTEGER,"
                                  " \"Сдал\" BOOLEAN, \"Тип\" INTEGER, \"Вопрос\" TEXT)")
                       .arg(kResults),
                   "CREATE TABLE y (a INTEGER)", "INSERT INTO y VALUES (1)",
                   QStringLiteral("CREATE VIEW \"Вид\" AS SELECT * FROM y"),
                   "SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence'"});
        ASSERT_EQ(created, QStringList{"sqlite_sequence"}) << created.join(' ').toStdString();
        ASSERT_TRUE(source.registered);
    }

    // Every test must have closed each Qt SQL connection it opened, on error paths too.
    void TearDown() override { EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty()); }

    QStringList sql(const QString& statement) { return runSql(file, {statement}); }
    bool tableYIntact() { return sql("SELECT count(*) FROM y") == QStringList{"1"}; }

    // dir is declared before file and source because members are built in declaration order, and
    // both use it.
    QTemporaryDir dir;
    // Cyrillic and characters with a meaning of their own in a URI.
    const QString file = dir.filePath(QStringLiteral("база депо #1?50%.sqlite"));
    ScopedDataSource source{"testdb", file};
};

// Returns the DbError message, or "(opened)" when open succeeds; a failed open must leave the
// table closed.
QString openError(DbTable& table) {
    try {
        table.open();
    } catch (const DbError& e) {
        EXPECT_FALSE(table.isOpen());
        return e.message();
    }
    return QStringLiteral("(opened)");
}

} // namespace

TEST_F(DatabaseTest, UserTablesLeaveOutSystemTablesAndViews) {
    // The sqlite_sequence table and the view "Вид" are left out.
    EXPECT_EQ(UserTables("testdb"), (QStringList{"y", kDrivers, kResults}));
    EXPECT_EQ(UserTables("TESTDB"), (QStringList{"y", kDrivers, kResults}))
        << "data source names compare without case";
}

TEST_F(DatabaseTest, RowsAreReadByColumnNameInTheDatabasesOrder) {
    DbTable table("testdb", kDrivers);
    table.open();
    ASSERT_TRUE(table.isOpen());
    const std::vector<DbRow> rows = table.readRows();
    ASSERT_EQ(rows.size(), 3u);
    // A table keyed on the personnel number delivers the rows in its order.
    EXPECT_EQ(rows[0].value("Таб №").toInt(), 4999);
    EXPECT_EQ(rows[1].value("Таб №").toInt(), 5001);
    EXPECT_EQ(rows[2].value("Таб №").toInt(), 5003);
    EXPECT_EQ(rows[1].value("Фамилия").toString(), "Ёлкин");
    // Column lookup ignores case, and a NULL cell reads as a null value.
    EXPECT_EQ(rows[1].value("ИМЯ ОТЧЕСТВО").toString(), "Тимофей Аркадьевич");
    EXPECT_TRUE(rows[0].value("Имя Отчество").isNull());
    EXPECT_EQ(table.readRows().size(), 3u) << "a table can be read again";
    table.close();
    EXPECT_FALSE(table.isOpen());
}

TEST_F(DatabaseTest, MissingColumnOfARowIsAnError) {
    DbTable table("testdb", kDrivers);
    table.open();
    const std::vector<DbRow> rows = table.readRows();
    ASSERT_FALSE(rows.empty());
    try {
        // An absent column throws a DbError naming it instead of returning null.
        rows[0].value("Отчество");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("Отчество")) << e.what();
    }
}

TEST_F(DatabaseTest, AppendedRowsKeepIntegerDateYesNoAndText) {
    {
        DbTable table("testdb", kResults);
        table.open();
        table.appendRow({{"Таб N", 5001},
                         {"Дата", QDate(2024, 3, 5)},
                         {"Билет", 17},
                         {"Сдал", true},
                         {"Тип", 4},
                         {"Вопрос", QStringLiteral("Тормоза 2/12.tmq")}});
        // Columns left out of a row are stored as NULL, as the next query shows for "Вопрос".
        table.appendRow({{"Таб N", 5003},
                         {"Дата", QDate(2024, 12, 31)},
                         {"Билет", 999},
                         {"Сдал", false},
                         {"Тип", 1}});
        // SQL text in a value is stored as plain text, and y keeps its row.
        table.appendRow({{"Вопрос", QStringLiteral("'); DROP TABLE y; --")}});
    }
    // Stored as other programs expect of SQLite: ISO date text, yes/no as 0 or 1.
    EXPECT_EQ(sql(QStringLiteral("SELECT typeof(\"Дата\") || ' ' || \"Дата\" || ' ' || "
                                 "typeof(\"Сдал\") || ' ' || \"Сдал\" FROM \"%1\" WHERE \"Дата\" "
                                 "IS NOT NULL")
                      .arg(kResults)),
              (QStringList{"text 2024-03-05 integer 1", "text 2024-12-31 integer 0"}));
    EXPECT_EQ(sql(QStringLiteral("SELECT \"Вопрос\" IS NULL FROM \"%1\"").arg(kResults)),
              (QStringList{"0", "1", "0"}));
    EXPECT_TRUE(tableYIntact());

    DbTable table("testdb", kResults);
    table.open();
    const std::vector<DbRow> rows = table.readRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value("Таб N").toInt(), 5001);
    EXPECT_EQ(rows[0].value("Дата").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(rows[0].value("Билет").toInt(), 17);
    EXPECT_TRUE(rows[0].value("Сдал").toBool());
    EXPECT_EQ(rows[0].value("Тип").toInt(), 4);
    EXPECT_EQ(rows[0].value("Вопрос").toString(), "Тормоза 2/12.tmq");
    EXPECT_FALSE(rows[1].value("Сдал").toBool());
    EXPECT_EQ(rows[2].value("Вопрос").toString(), "'); DROP TABLE y; --");
}

TEST_F(DatabaseTest, FailuresCarryTheDatabasesOwnText) {
    const QString missingFile = dir.filePath("нет.sqlite");
    const QString notADatabase = dir.filePath("текст.sqlite");
    {
        QFile text(notADatabase);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        // A file of 2048 'x' bytes is rejected by SQLite as not a database.
        text.write(QByteArray(2048, 'x'));
    }
    ScopedDataSource missing("missing", missingFile);
    ScopedDataSource garbage("garbage", notADatabase);
    ScopedDataSource empty("empty", QString());

    const struct {
        const char* source;
        QString table;
        QString expected;
    } cases[] = {
        {"nosuch", kDrivers, "nosuch"},
        {"missing", kDrivers, "unable to open database file"},
        {"garbage", kDrivers, "file is not a database"},
        {"empty", kDrivers, "empty"},
        {"testdb", "Работники", "no such table: Работники"},
    };
    for (const auto& c : cases) {
        DbTable table(c.source, c.table);
        const QString message = openError(table);
        EXPECT_TRUE(message.contains(c.expected)) << c.source << ": " << message.toStdString();
        // For each source except testdb, listing its tables must fail with the same text as
        // opening.
        if (QString(c.source) != "testdb") {
            try {
                UserTables(c.source);
                ADD_FAILURE() << c.source << ": tables listed";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.message().contains(c.expected)) << c.source << ": " << e.what();
            }
        }
    }
    // Opening a missing database file must not create it.
    EXPECT_FALSE(QFile::exists(missingFile)) << "a missing database is never created";
}

TEST_F(DatabaseTest, MissingColumnOnAppendAddsNothing) {
    DbTable table("testdb", kResults);
    table.open();
    try {
        // A column the table lacks fails the whole row with SQLite's "no column named" text, and
        // nothing is inserted.
        table.appendRow({{"Таб N", 5001}, {"Оценка", 5}});
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("no column named Оценка")) << e.what();
    }
    table.close();
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(kResults)), QStringList{"0"});
}

TEST_F(DatabaseTest, ClosedTableIsAnError) {
    DbTable table("testdb", kResults);
    // readRows and appendRow throw on a table never opened and on one closed again.
    EXPECT_THROW(table.readRows(), DbError);
    EXPECT_THROW(table.appendRow({{"Билет", 1}}), DbError);
    table.open();
    table.close();
    EXPECT_THROW(table.appendRow({{"Билет", 1}}), DbError);
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(kResults)), QStringList{"0"});
}

TEST_F(DatabaseTest, HostileNamesNeverChangeWhatTheSqlDoes) {
    // Each name mixes a real table name with quotes, brackets, backticks, semicolons or a schema
    // prefix. Open must fail, and y must keep its row.
    const QString tables[] = {
        "x\"; DROP TABLE y; --",    "\"; DROP TABLE y; --", "y\"; DROP TABLE y; --\"",
        "[y]; DROP TABLE y; --",    "y`; DROP TABLE y",     "y; DROP TABLE y",
        "main.y; DROP TABLE y; --",
    };
    for (const QString& name : tables) {
        DbTable table("testdb", name);
        const QString message = openError(table);
        EXPECT_NE(message, "(opened)") << name.toStdString();
        EXPECT_TRUE(tableYIntact()) << name.toStdString();
    }

    DbTable results("testdb", kResults);
    results.open();
    // Column names that close the quoted identifier must fail the whole append.
    const QString columns[] = {"Билет\") VALUES (1); DROP TABLE y; --",
                               "\"Билет\") VALUES (1); DROP TABLE y; --\""};
    for (const QString& column : columns) {
        EXPECT_THROW(results.appendRow({{column, 1}}), DbError) << column.toStdString();
        EXPECT_TRUE(tableYIntact()) << column.toStdString();
    }
}

TEST_F(DatabaseTest, NameWithAQuoteIsQuotedNotRefused) {
    // Doubled quotes in the SQL make single quotes in the names, which DbTable must quote and
    // accept.
    ASSERT_EQ(sql("CREATE TABLE \"Итоги \"\"зима\"\" 2024\" (\"Таб \"\"N\"\" 2\" INTEGER)"),
              QStringList{});
    DbTable table("testdb", "Итоги \"зима\" 2024");
    table.open();
    table.appendRow({{"Таб \"N\" 2", 5012}});
    const std::vector<DbRow> rows = table.readRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("Таб \"N\" 2").toInt(), 5012);

    // A dot is part of the name, not a schema separator.
    ASSERT_EQ(sql("CREATE TABLE \"Итоги.2024\" (\"Таб.N\" INTEGER)"), QStringList{});
    DbTable dotted("testdb", "Итоги.2024");
    dotted.open();
    dotted.appendRow({{"Таб.N", 5013}});
    const std::vector<DbRow> dottedRows = dotted.readRows();
    ASSERT_EQ(dottedRows.size(), 1u);
    EXPECT_EQ(dottedRows[0].value("Таб.N").toInt(), 5013);
}

// Each open table holds its own Qt connection. Opening again replaces it, and destroying a DbTable
// releases it.
TEST_F(DatabaseTest, EachTableHasItsOwnConnectionUntilClosed) {
    auto drivers = std::make_unique<DbTable>("testdb", kDrivers);
    DbTable results("testdb", kResults);
    drivers->open();
    results.open();
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), 2);
    results.appendRow({{"Таб N", 5001}, {"Билет", 3}});
    EXPECT_EQ(drivers->readRows().size(), 3u);

    results.close();
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), 1);
    drivers->open(); // opening again replaces the connection
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), 1);
    drivers.reset();
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
    // results was closed earlier and stays closed.
    EXPECT_EQ(results.isOpen(), false);
}

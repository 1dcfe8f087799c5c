// The database layer behaves the same on SQLite and on a real PostgreSQL server: examinees,
// ticket rows, the table list and the errors that reach the user.
#include "TestDatabase.h"
#include "db/Database.h"

#include <QDate>
#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace {

const QString kDrivers = QStringLiteral("Работники цеха эксплуатации");
const QString kResults = QStringLiteral("Результаты тестирования");

// GoogleTest runs TearDown before destroying db. So every connection opened by the test, its
// helpers or a DbTable must already be removed while db still exists.
class EngineTest : public testing::TestWithParam<Engine> {
protected:
    void TearDown() override { EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty()); }

    bool postgres() const { return GetParam() == Engine::Postgres; }

    // db.autoKey gives the column text for "Код" on the current engine. Later checks expect it to
    // count up by one per appended row.
    void createResults() {
        db.exec({QStringLiteral("CREATE TABLE \"%1\" (%2, \"Таб N\" INTEGER, \"Дата\" DATE, "
                                "\"Билет\" INTEGER, \"Сдал\" BOOLEAN, \"Тип\" INTEGER, "
                                "\"Вопрос\" TEXT)")
                     .arg(kResults, db.autoKey(QStringLiteral("Код")))});
    }

    TestDatabase db{GetParam(), "mash"};
};

// Besides the message, this checks that a failed open leaves the table closed. "(opened)" marks
// success and cannot be mistaken for a database message.
QString openError(DbTable& table) {
    try {
        table.open();
    } catch (const DbError& e) {
        EXPECT_FALSE(table.isOpen());
        return e.message();
    }
    return QStringLiteral("(opened)");
}

QString appendError(DbTable& table, const DbFields& fields) {
    try {
        table.appendRow(fields);
    } catch (const DbError& e) {
        return e.message();
    }
    return QStringLiteral("(appended)");
}

// A driver of a generated depot: surnames that do not follow the personnel numbers.
QString surname(int tabNo) {
    static const QStringList stems = {"Ёлкин", "Агафонцев", "Щукин", "Белозёров", "Огурцов",
                                      "Юдин",  "Вешняков",  "Жуков", "Тулупов"};
    // The surname uses 7·tabNo modulo 9 for the stem and tabNo modulo 97 for the suffix. For 4000:
    // 28000 mod 9 = 1 gives "Агафонцев", and 4000 mod 97 = 23 gives "Агафонцев23".
    return stems[(tabNo * 7) % stems.size()] + QString::number(tabNo % 97);
}

} // namespace

TEST_P(EngineTest, ExamineesComeInTheOrderOfThePrimaryKey) {
    // 6000 drivers, 5000 of them at or above the exam limit of 5000, inserted in a scattered
    // order into three tables: keyed on the personnel number, keyed on the name, and unkeyed.
    const int first = 4000;
    const int count = 6000;
    QStringList values;
    std::vector<int> inserted;
    for (int i = 0; i < count; ++i) {
        // Because 2999 is coprime to 6000, i·2999 mod 6000 visits every value 0..5999 once. The
        // numbers are 4000..9999, in the order 4000, 6999, 9998, 6997 and so on. That gives 5000
        // numbers from 5000 up.
        const int tabNo = first + (i * 2999) % count; // 2999 and 6000 share no factor
        inserted.push_back(tabNo);
        values << QStringLiteral("(%1, '%2', 'Имя Отчество %1')").arg(tabNo).arg(surname(tabNo));
    }
    const QString columns = QStringLiteral("\"Таб №\" INTEGER, \"Фамилия\" TEXT, "
                                           "\"Имя Отчество\" TEXT");
    const QStringList tables = {kDrivers, "По фамилии", "Без ключа"};
    db.exec({QStringLiteral("CREATE TABLE \"%1\" (%2, PRIMARY KEY (\"Таб №\"))")
                 .arg(tables[0], columns),
             QStringLiteral("CREATE TABLE \"%1\" (%2, PRIMARY KEY (\"Фамилия\", \"Таб №\"))")
                 .arg(tables[1], columns),
             QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(tables[2], columns)});
    // Each table receives the same 6000 rows in a single INSERT.
    for (const QString& table : tables)
        db.exec({QStringLiteral("INSERT INTO \"%1\" VALUES %2").arg(table, values.join(','))});

    std::vector<int> byNumber(inserted);
    std::sort(byNumber.begin(), byNumber.end());
    std::vector<int> byName(inserted);
    // Pairing the surname with the number breaks ties between equal surnames the way the key
    // ("Фамилия", "Таб №") does.
    std::sort(byName.begin(), byName.end(), [](int a, int b) {
        // Both databases here compare texts by their UTF-8 bytes, as QString's operator< does
        // for these names.
        return std::make_pair(surname(a).toUtf8(), a) < std::make_pair(surname(b).toUtf8(), b);
    });
    // The unkeyed table must come back in insertion order.
    const std::vector<int>* expected[] = {&byNumber, &byName, &inserted};

    for (int t = 0; t < 3; ++t) {
        DbTable table("mash", tables[t]);
        table.open();
        const std::vector<DbRow> rows = table.readRows();
        ASSERT_EQ(rows.size(), static_cast<size_t>(count)) << tables[t].toStdString();
        std::vector<int> order;
        int examinees = 0;
        for (const DbRow& row : rows) {
            const int tabNo = row.value("Таб №").toInt();
            order.push_back(tabNo);
            examinees += tabNo >= 5000;
            ASSERT_EQ(row.value("Фамилия").toString(), surname(tabNo));
            ASSERT_EQ(row.value("Имя Отчество").toString(),
                      QStringLiteral("Имя Отчество %1").arg(tabNo));
        }
        EXPECT_EQ(examinees, 5000);
        // Comparing whole vectors reports a single failure per table instead of up to 6000.
        EXPECT_TRUE(order == *expected[t]) << tables[t].toStdString();
    }
}

TEST_P(EngineTest, TicketRowsKeepIntegerDateYesNoAndText) {
    createResults();
    // The backslash must come back unchanged on both engines.
    const QString question = QStringLiteral("Тормоза 2\\12.tmq");
    // The quote and semicolon must be stored as plain text. The later NULL count and read-back
    // show that no statement was altered.
    const QString hostile = QStringLiteral("'); DROP TABLE \"%1\"; --").arg(kResults);
    {
        DbTable table("mash", kResults);
        table.open();
        table.appendRow({{"Таб N", 5001},
                         {"Дата", QDate(2024, 3, 5)},
                         {"Билет", 17},
                         {"Сдал", true},
                         {"Тип", 4},
                         {"Вопрос", question}});
        table.appendRow({{"Таб N", 5003},
                         {"Дата", QDate(2024, 12, 31)},
                         {"Билет", 999},
                         {"Сдал", false},
                         {"Тип", 1}});
        table.appendRow({{"Вопрос", hostile}});
    }

    // What other programs reading the table see.
    const QStringList stored = db.rows(
        QStringLiteral("SELECT \"Таб N\", \"Дата\", \"Билет\", \"Сдал\", \"Тип\", \"Вопрос\" "
                       "FROM \"%1\" ORDER BY \"Код\"")
            .arg(kResults));
    // db.rows prints PostgreSQL booleans as t/f, and SQLite stores them as 1/0. The "|" separator
    // leaves NULLs empty, so the third row, which has only "Вопрос", starts with five separators.
    const QString yes = postgres() ? "t" : "1";
    const QString no = postgres() ? "f" : "0";
    EXPECT_EQ(stored, (QStringList{"5001|2024-03-05|17|" + yes + "|4|" + question,
                                   "5003|2024-12-31|999|" + no + "|1|", "|||||" + hostile}));
    EXPECT_EQ(
        db.rows(
            QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"Вопрос\" IS NULL").arg(kResults)),
        QStringList{"1"});

    DbTable table("mash", kResults);
    table.open();
    const std::vector<DbRow> rows = table.readRows();
    ASSERT_EQ(rows.size(), 3u);
    // The automatic key gives consecutive numbers to rows appended one after the other.
    EXPECT_EQ(rows[0].value("Код").toInt() + 1, rows[1].value("Код").toInt());
    EXPECT_EQ(rows[0].value("Таб N").toInt(), 5001);
    EXPECT_EQ(rows[0].value("Дата").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(rows[0].value("Билет").toInt(), 17);
    EXPECT_TRUE(rows[0].value("Сдал").toBool());
    EXPECT_FALSE(rows[1].value("Сдал").toBool());
    EXPECT_EQ(rows[0].value("Тип").toInt(), 4);
    EXPECT_EQ(rows[0].value("Вопрос").toString(), question);
    // A field left out of appendRow reads back as null, not as an empty string.
    EXPECT_TRUE(rows[1].value("Вопрос").isNull());
    EXPECT_EQ(rows[2].value("Вопрос").toString(), hostile);
}

TEST_P(EngineTest, TableListHoldsTheUserTablesOnly) {
    // Indexes, views, sequences, sqlite_stat1, tables in another schema and partitions must all
    // stay out of the list. The partitioned parent "parted" is a table of its own and counts.
    createResults(); // its numbering leaves a system table (SQLite) or a sequence (PostgreSQL)
    db.exec({QStringLiteral("CREATE TABLE \"%1\" (\"Таб №\" INTEGER PRIMARY KEY)").arg(kDrivers),
             "CREATE TABLE y (a INTEGER)", "CREATE INDEX y_a ON y (a)",
             QStringLiteral("CREATE VIEW \"Вид\" AS SELECT * FROM y")});
    if (postgres())
        db.exec({"CREATE SCHEMA archive", "CREATE TABLE archive.\"Архив\" (a INTEGER)",
                 "CREATE TABLE parted (a INTEGER) PARTITION BY RANGE (a)",
                 "CREATE TABLE parted_1 PARTITION OF parted FOR VALUES FROM (0) TO (10)"});
    else
        db.exec({"ANALYZE"}); // makes sqlite_stat1

    // The expected list is in ascending order of UTF-8 bytes: Latin names come first, then
    // "Работники" before "Результаты".
    QStringList expected = {"y", kDrivers, kResults};
    if (postgres())
        expected.prepend("parted");
    EXPECT_EQ(UserTables("mash"), expected);
    // The second lookup uses a different letter case for the data source name.
    EXPECT_EQ(UserTables("MASH"), expected) << "data source names compare without case";
}

TEST_P(EngineTest, MissingTableAndColumnCarryTheDatabasesOwnText) {
    createResults();
    const struct {
        const char* what;
        QString sqlite;
        QString postgres;
    } expected[] = {
        {"table", "no such table: Работники", "relation \"Работники\" does not exist"},
        {"column", QStringLiteral("table %1 has no column named Оценка").arg(kResults),
         QStringLiteral("column \"Оценка\" of relation \"%1\" does not exist").arg(kResults)},
    };
    QString messages[2];
    {
        DbTable missing("mash", "Работники");
        messages[0] = openError(missing);
    }
    {
        DbTable table("mash", kResults);
        table.open();
        // "Оценка" does not exist, so the append fails. The final count of 0 shows that no partial
        // row was written.
        messages[1] = appendError(table, {{"Таб N", 5001}, {"Оценка", 5}});
    }
    for (int i = 0; i < 2; ++i) {
        const QString& text = postgres() ? expected[i].postgres : expected[i].sqlite;
        EXPECT_TRUE(messages[i].contains(text))
            << expected[i].what << ": " << messages[i].toStdString();
        // Only the database's own sentence: no statement excerpt, no error code.
        EXPECT_FALSE(messages[i].contains("LINE")) << messages[i].toStdString();
        // "(42" would be the start of a PostgreSQL error code in parentheses.
        EXPECT_FALSE(messages[i].contains("(42")) << messages[i].toStdString();
        EXPECT_FALSE(messages[i].contains('\n')) << messages[i].toStdString();
    }
    EXPECT_EQ(db.rows(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(kResults)),
              QStringList{"0"});
}

TEST_P(EngineTest, HostileNamesNeverChangeWhatTheSqlDoes) {
    db.exec({"CREATE TABLE y (a INTEGER)", "INSERT INTO y VALUES (1)",
             "CREATE TABLE \"Итоги \"\"зима\"\" 2024\" (\"Таб \"\"N\"\".2\" INTEGER)"});
    // Every name must fail to open, and table y must keep its one row. "public.y" and "main.y"
    // fail too, so a dot is never read as a schema prefix.
    const QString tables[] = {
        "x\"; DROP TABLE y; --",
        "\"; DROP TABLE y; --",
        "y\"; DROP TABLE y; --\"",
        "y; DROP TABLE y",
        "public.y",
        "main.y",
        "y\" WHERE 1=0; --",
    };
    for (const QString& name : tables) {
        DbTable table("mash", name);
        EXPECT_NE(openError(table), "(opened)") << name.toStdString();
        EXPECT_EQ(db.rows("SELECT count(*) FROM y"), QStringList{"1"}) << name.toStdString();
    }

    // Quotes and a dot are part of the names.
    DbTable quoted("mash", "Итоги \"зима\" 2024");
    quoted.open();
    quoted.appendRow({{"Таб \"N\".2", 5012}});
    // The hostile column name must fail the append without touching the row count of y.
    EXPECT_NE(appendError(quoted, {{"a\") VALUES (1); DROP TABLE y; --", 1}}), "(appended)");
    const std::vector<DbRow> rows = quoted.readRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("Таб \"N\".2").toInt(), 5012);
    EXPECT_EQ(db.rows("SELECT count(*) FROM y"), QStringList{"1"});
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineTest, testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) { return engineName(info.param); });

// What only a database server brings: the password from libpq's own places, a server or a
// database that is not there, the demonstration database in its PostgreSQL form, and a
// station role with no more rights than it needs.
#include "TestDatabase.h"
#include "db/Database.h"

#include <QDate>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QString kDrivers = QStringLiteral("Работники цеха эксплуатации");
const QString kResults = QStringLiteral("Результаты тестирования");

// The message of a failed open, and of a failed table list, of a data source.
std::pair<QString, QString> failures(const std::string& dataSource, const QString& table) {
    // Each part keeps its placeholder when its step throws nothing, so a pair of placeholders
    // means both the open and the listing worked. The two attempts are independent: a failed open
    // does not stop the listing. Only DbError is caught, so any other exception ends the test.
    std::pair<QString, QString> messages{"(opened)", "(listed)"};
    try {
        DbTable(QString::fromStdString(dataSource), table).open();
    } catch (const DbError& e) {
        messages.first = e.message();
    }
    try {
        // The returned list is discarded; only whether the call throws matters here.
        UserTables(QString::fromStdString(dataSource));
    } catch (const DbError& e) {
        messages.second = e.message();
    }
    return messages;
}

} // namespace

TEST(PostgresTest, PasswordComesFromLibpqsOwnPlacesAndIsNeverShown) {
    TestDatabase db(Engine::Postgres, "mash");
    // This first check runs with the environment testPgServer sets up: PGPASSFILE names a file
    // holding the right password and PGPASSWORD is unset, so both steps succeed.
    db.exec({"CREATE TABLE t (a INTEGER)"});
    EXPECT_EQ(failures("mash", "t"), std::make_pair(QString("(opened)"), QString("(listed)")))
        << "the password file named by PGPASSFILE";

    // The wrong password holds a colon and non-ASCII letters, and its digits 7391 serve as a
    // marker that every message below is checked for.
    const std::string wrong = "Неверный:пароль-7391";
    const std::string wrongFile = testPgServer().passwordFile("exam", wrong);
    const std::string missingFile = wrongFile + "-missing";
    // Three ways a password reaches libpq, tried in turn: PGPASSWORD alone, a password file
    // holding the wrong password, and a file name that does not exist, where libpq finds no
    // password at all.
    const struct {
        const char* passwordVariable;
        const char* passFile;
        const char* expected;
    } cases[] = {
        {wrong.c_str(), nullptr, "password authentication failed for user \"exam\""},
        {nullptr, wrongFile.c_str(), "password authentication failed for user \"exam\""},
        {nullptr, missingFile.c_str(), "no password supplied"},
    };
    for (const auto& c : cases) {
        // PGPASSWORD is set, or with nullptr removed, for this case only. PGPASSFILE is overridden
        // only when the case names a file, so the first case still has the server's file with the
        // right password and shows that PGPASSWORD is used before it.
        ScopedEnvironment password("PGPASSWORD", c.passwordVariable);
        // Held in an optional so that the override, when made, is undone at the end of each
        // iteration together with password.
        std::optional<ScopedEnvironment> passFile;
        if (c.passFile)
            passFile.emplace("PGPASSFILE", c.passFile);
        const auto [open, list] = failures("mash", "t");
        // Both messages must carry the server's text, while neither the wrong password's marker
        // digits nor the real test password may appear in them.
        for (const QString& message : {open, list}) {
            EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
            EXPECT_FALSE(message.contains("7391")) << message.toStdString();
            EXPECT_FALSE(message.contains(QString::fromUtf8(kTestPassword)))
                << message.toStdString();
        }
    }

    // Even the right password is not taken from the configuration.
    const QString secret = QString::fromUtf8(kTestPassword);
    // Puts the right password, percent-encoded, into the user part of the URI, turning "exam@"
    // into "exam:<encoded>@". The replace depends on the alias containing "exam@", the kTestRole
    // form given by the server's uri.
    const QString withPassword =
        QString(db.alias())
            .replace("exam@", "exam:" + QString::fromLatin1(QUrl::toPercentEncoding(secret)) + "@");
    // The layer refuses a data source whose URI carries a password, before any connection, so the
    // expected text is the layer's own.
    ScopedDataSource source("withpassword", withPassword);
    const auto [open, list] = failures("withpassword", "t");
    for (const QString& message : {open, list}) {
        EXPECT_TRUE(message.contains("не должен содержать пароль")) << message.toStdString();
        EXPECT_FALSE(message.contains(secret)) << message.toStdString();
        EXPECT_FALSE(message.contains("%D0%94")) << message.toStdString();
    }
}

TEST(PostgresTest, MissingServerOrDatabaseIsReportedInTheServersWords) {
    PgServer& server = testPgServer();
    // A socket directory inside the server's own that does not exist, so libpq fails to connect
    // and names the socket file it tried, which ends in the default port's socket name.
    const QString nowhere = QString::fromStdString(server.socketDirectory()) + "/nowhere";
    ScopedDataSource noServer("noserver",
                              QStringLiteral("postgresql://exam@/depot?host=") + nowhere);
    ScopedDataSource noDatabase("nodatabase",
                                QString::fromStdString(server.uri(kTestRole, "нет_такой_базы")));
    // 99999 lies outside the range of port numbers, so the URI is refused while it is being read.
    ScopedDataSource badUri("baduri", QStringLiteral("postgresql://exam@host:99999/depot"));

    const struct {
        const char* source;
        QString expected;
    } cases[] = {
        {"noserver", nowhere + "/.s.PGSQL.5432\" failed: No such file or directory"},
        {"nodatabase", "database \"нет_такой_базы\" does not exist"},
        {"baduri", "неверный номер порта \"99999\""},
    };
    for (const auto& c : cases) {
        // The table name never matters here, since every source fails before any table is reached.
        const auto [open, list] = failures(c.source, kDrivers);
        EXPECT_TRUE(open.contains(c.expected)) << c.source << ": " << open.toStdString();
        EXPECT_TRUE(list.contains(c.expected)) << c.source << ": " << list.toStdString();
    }
}

TEST(PostgresTest, DemoDatabaseHoldsWhatItsSqliteFormHolds) {
    TestDatabase postgres(Engine::Postgres, "mash");
    // Loads the PostgreSQL form of the demo database into the fresh database as kTestRole; any
    // output on stderr counts as a failure, not only a nonzero exit.
    const PgServer::Outcome loaded = testPgServer().runFile(
        kTestRole, postgres.name(), VINTOR_SOURCE_DIR "/data/demo/mash-postgres.sql");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_EQ(loaded.err, "");

    // The SQLite form is built by feeding the demo SQL to the sqlite3 tool; -bail stops at the
    // first error so that a broken script gives a nonzero exit. The file goes with dir at the end
    // of the test.
    QTemporaryDir dir;
    const QString file = dir.filePath("mash.sqlite");
    QProcess sqlite3;
    sqlite3.setStandardInputFile(VINTOR_SOURCE_DIR "/data/demo/mash.sql");
    sqlite3.start(QStandardPaths::findExecutable("sqlite3"), {"-bail", file});
    ASSERT_TRUE(sqlite3.waitForFinished());
    ASSERT_EQ(sqlite3.exitCode(), 0) << sqlite3.readAllStandardError().toStdString();
    ScopedDataSource sqlite("mashlite", file);

    // Exactly these two tables, in this order.
    EXPECT_EQ(UserTables("mash"), (QStringList{kDrivers, kResults}));
    EXPECT_EQ(UserTables("mash"), UserTables("mashlite"));

    // Reads every row into one line such as "5012|Иванов|Иван Петрович", in the order readRows
    // gives, with NULL written as the word "NULL" so that it cannot be mistaken for an empty text.
    const auto read = [](const QString& source, const QString& name, const QStringList& columns) {
        DbTable table(source, name);
        table.open();
        QStringList lines;
        for (const DbRow& row : table.readRows()) {
            QStringList values;
            for (const QString& column : columns) {
                const QVariant value = row.value(column);
                values << (value.isNull() ? "NULL" : value.toString());
            }
            lines << values.join('|');
        }
        return lines;
    };
    const QStringList driverColumns = {"Таб №", "Фамилия", "Имя Отчество"};
    const QStringList drivers = read("mash", kDrivers, driverColumns);
    // At least 12 drivers, so an empty or cut-short load cannot pass by comparing two empty lists.
    EXPECT_GE(drivers.size(), 12);
    EXPECT_EQ(drivers, read("mashlite", kDrivers, driverColumns));

    // The same two rows go into each form. The first carries a question path with a backslash; the
    // second leaves the question out, and neither gives "Код", which each database numbers itself.
    for (const char* source : {"mash", "mashlite"}) {
        DbTable results(source, kResults);
        results.open();
        results.appendRow({{"Таб N", 5012},
                           {"Дата", QDate(2024, 5, 14)},
                           {"Билет", 42},
                           {"Сдал", false},
                           {"Тип", 1},
                           {"Вопрос", QStringLiteral("Сигналы\\7.tmq")}});
        results.appendRow({{"Таб N", 5012},
                           {"Дата", QDate(2024, 5, 14)},
                           {"Билет", 43},
                           {"Сдал", true},
                           {"Тип", 1}});
    }
    // The expected keys 1 and 2 show that both databases number new rows from 1. A missing
    // question reads back as an empty text, the date is compared in ISO form and the boolean as да
    // or нет.
    const auto resultsOf = [&](const QString& source) {
        QStringList lines;
        DbTable table(source, kResults);
        table.open();
        for (const DbRow& row : table.readRows())
            lines << QStringList{row.value("Код").toString(),
                                 row.value("Дата").toDate().toString(Qt::ISODate),
                                 row.value("Сдал").toBool() ? "да" : "нет",
                                 row.value("Вопрос").toString()}
                         .join('|');
        return lines;
    };
    EXPECT_EQ(resultsOf("mash"),
              (QStringList{"1|2024-05-14|нет|Сигналы\\7.tmq", "2|2024-05-14|да|"}));
    EXPECT_EQ(resultsOf("mash"), resultsOf("mashlite"));
}

TEST(PostgresTest, StationRoleNeedsOnlyToReadDriversAndAppendResults) {
    TestDatabase db(Engine::Postgres, "mash");
    ASSERT_EQ(testPgServer()
                  .runFile(kTestRole, db.name(), VINTOR_SOURCE_DIR "/data/demo/mash-postgres.sql")
                  .exitCode,
              0);
    // Built from the database's name, which holds the process id and a counter, so each test gets
    // a role of its own on the shared server.
    const std::string role = "station_" + db.name();
    testPgServer().createRole(role, "станция-1");
    // Only SELECT on the drivers and INSERT on the results are granted; every other right on these
    // tables is left out.
    db.exec({QStringLiteral("GRANT SELECT ON \"%1\" TO %2").arg(kDrivers).arg(role.c_str()),
             QStringLiteral("GRANT INSERT ON \"%1\" TO %2").arg(kResults).arg(role.c_str())});
    // For the rest of the test libpq reads the station role's password from its own file, since
    // the URI below carries none.
    ScopedEnvironment passFile("PGPASSFILE",
                               testPgServer().passwordFile(role, "станция-1").c_str());
    ScopedDataSource station("station",
                             QString::fromStdString(testPgServer().uri(role, db.name())));

    // The station still sees both tables in the listing, though it may not read the results.
    EXPECT_EQ(UserTables("station"), (QStringList{kDrivers, kResults}));
    DbTable drivers("station", kDrivers);
    drivers.open();
    EXPECT_GE(drivers.readRows().size(), 12u);
    DbTable results("station", kResults);
    results.open();
    results.appendRow({{"Таб N", 5127}, {"Дата", QDate(2024, 6, 1)}, {"Билет", 7}, {"Сдал", true}});
    // Reading the results back must fail with the server's permission error; a read that succeeds
    // is itself a failure.
    try {
        results.readRows();
        ADD_FAILURE() << "the station role reads the results";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("permission denied for table " + kResults)) << e.what();
    }
    // Checked as the owner through db.rows, outside the layer: exactly the one row the station
    // appended is there.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT \"Таб N\" FROM \"%1\"").arg(kResults)),
              QStringList{"5127"});
}

// vintor-db-bench [--writers N] [--tickets T] [--rows R] [SQLITE_DIR]: many stations recording
// ticket results into one database at once. N station processes (default 8) each record T
// ticket results (default 100) of R rows (default 20), the way the station records them,
// against one SQLite file (in SQLITE_DIR, by default a temporary directory) and against one
// PostgreSQL server of the benchmark's own (on a Unix socket, flushing to disk as a real
// server does). Prints rows per second, failed appends and rows lost, side by side.
#include "support/PgServer.h"
#include "support/ResultWriters.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Used both to create the table and as the table runResultWriters appends to, so the writers fill
// exactly the table made here; each engine puts its own key column "Код" before kColumns.
const char* const kTable = "Результаты тестирования";
const char* const kColumns = "\"Таб N\" integer, \"Дата\" date, \"Билет\" integer, \"Сдал\" "
                             "boolean, \"Тип\" integer, \"Вопрос\" text";

// One engine's result: what the writer processes reported, plus the rows actually counted in the
// table afterwards, which main compares with the expected total to find rows lost.
struct EngineRun {
    WritersOutcome outcome;
    long long rowsFound = 0;
};

// Any set-up or query failure ends the whole benchmark with status 1, so no partial table is
// printed.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "vintor-db-bench: %s\n", what.c_str());
    std::exit(1);
}

// Runs SQL on the SQLite file through a connection of its own; the first value of the last
// statement.
QString sqlite(const QString& file, const QStringList& statements) {
    QString value;
    {
        // The connection and its queries live in this inner block so that all of them are gone
        // before removeDatabase drops the named connection. The fixed name "bench" allows only one
        // such connection at a time.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench");
        db.setDatabaseName(file);
        if (!db.open())
            fail(db.lastError().text().toStdString());
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            if (!query.exec(statement))
                fail(query.lastError().text().toStdString());
            // Only the first column of the first row is kept. A statement with no rows, such as
            // CREATE TABLE, leaves an empty string, and only the last statement's value is
            // returned.
            value = query.next() ? query.value(0).toString() : QString();
        }
    }
    QSqlDatabase::removeDatabase("bench");
    return value;
}

EngineRun runSqlite(const std::string& writer, const QString& directory, int writers, int tickets,
                    int rows) {
    const QString file = QDir(directory).filePath("vintor-db-bench.sqlite");
    // A file left from an earlier run is removed so that CREATE TABLE does not fail on an existing
    // table and the count starts from zero.
    QFile::remove(file);
    sqlite(file, {QStringLiteral("CREATE TABLE \"%1\" (\"Код\" INTEGER PRIMARY KEY "
                                 "AUTOINCREMENT, %2)")
                      .arg(kTable, kColumns)});
    EngineRun run;
    // The writers get the file path as their target; the outcome holds the seconds, failed
    // appends, bad exits and first error that main prints.
    run.outcome = runResultWriters(writer, file.toStdString(), kTable, writers, tickets, rows);
    // Counted through a fresh connection after the writers finish, so rows lost are rows missing
    // from the table, not only appends the writers reported as failed.
    run.rowsFound =
        sqlite(file, {QStringLiteral("SELECT count(*) FROM \"%1\"").arg(kTable)}).toLongLong();
    QFile::remove(file);
    return run;
}

EngineRun runPostgres(const std::string& writer, int writers, int tickets, int rows) {
    try {
        // The server object exists only inside this try block, so the count must be taken before
        // it goes out of scope.
        PgServer server(true);
        const std::string password = "bench-" + std::to_string(std::rand());
        server.createRole("station", password);
        server.createDatabase("depot", "station");
        // The password reaches the writers only through the password file named by PGPASSFILE,
        // which is set in this process's environment so that processes it starts inherit it.
        setenv("PGPASSFILE", server.passwordFile("station", password).c_str(), 1);
        // SET ROLE makes the station role the owner of the new table, so writers connecting as
        // station can insert into it.
        server.sql("depot", std::string("SET ROLE station; CREATE TABLE \"") + kTable +
                                "\" (\"Код\" integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY, " +
                                kColumns + ");");
        EngineRun run;
        run.outcome = runResultWriters(writer, server.uri("station", "depot"), kTable, writers,
                                       tickets, rows);
        // server.sql returns the query output as text, parsed here as the count; stoll throws on
        // text that is not a number, and the catch turns that into a failure.
        run.rowsFound =
            std::stoll(server.sql("depot", std::string("SELECT count(*) FROM \"") + kTable + "\""));
        return run;
    } catch (const std::exception& e) {
        // fail never returns, so no return statement is needed after the catch.
        fail(e.what());
    }
}

void printRow(const char* label, const std::string& sqliteValue, const std::string& pgValue) {
    std::printf("%-22s %18s %18s\n", label, sqliteValue.c_str(), pgValue.c_str());
}

} // namespace

// Parses the options, runs SQLite and then PostgreSQL with the same sizes, prints the two columns
// side by side and returns 0 only when neither engine failed or lost anything.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int writers = 8;
    int tickets = 100;
    int rows = 20;
    QString directory;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // Reads the argument after the option into target. toInt gives 0 for text that is not a
        // number, so a missing, non-numeric or non-positive value all end the program.
        const auto number = [&](int& target) {
            if (i + 1 >= args.size() || (target = args[++i].toInt()) < 1)
                fail("a positive number must follow " + args[i - 1].toStdString());
        };
        if (args[i] == "--writers")
            number(writers);
        else if (args[i] == "--tickets")
            number(tickets);
        else if (args[i] == "--rows")
            number(rows);
        else if (!args[i].startsWith("--") && directory.isEmpty())
            directory = args[i];
        else
            fail("usage: vintor-db-bench [--writers N] [--tickets T] [--rows R] [SQLITE_DIR]");
    }
    // Declared outside the if so the temporary directory lasts until main returns; it is created
    // even when a directory was given.
    QTemporaryDir temporary;
    if (directory.isEmpty())
        directory = temporary.path();
    // The writer program is looked up beside this executable.
    const std::string writer = QDir(QCoreApplication::applicationDirPath())
                                   .filePath("vintor-db-bench-writer")
                                   .toStdString();

    // Multiplied in long long from the start; the defaults give 8 × 100 × 20 = 16,000 rows.
    const long long expected = 1LL * writers * tickets * rows;
    std::printf("%d stations at once, each %d tickets of %d rows: %lld rows\n", writers, tickets,
                rows, expected);
    // Flushed so the heading appears before the runs, which take a while.
    std::fflush(stdout);
    // The two engines run one after the other, never at the same time.
    const EngineRun lite = runSqlite(writer, directory, writers, tickets, rows);
    const EngineRun pg = runPostgres(writer, writers, tickets, rows);

    printRow("", "SQLite file", "PostgreSQL server");
    const auto text = [](double value, int decimals) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        return std::string(buffer);
    };
    printRow("seconds", text(lite.outcome.seconds, 1), text(pg.outcome.seconds, 1));
    // Throughput uses the rows found, not those expected, so lost rows lower it: for example
    // 16,000 rows in 4.0 seconds prints 4000.
    printRow("rows per second", text(static_cast<double>(lite.rowsFound) / lite.outcome.seconds, 0),
             text(static_cast<double>(pg.rowsFound) / pg.outcome.seconds, 0));
    printRow("failed appends", std::to_string(lite.outcome.failedAppends),
             std::to_string(pg.outcome.failedAppends));
    // Expected minus found, for example 16,000 − 15,980 = 20 rows lost.
    printRow("rows lost", std::to_string(expected - lite.rowsFound),
             std::to_string(expected - pg.rowsFound));
    printRow("stations not finished", std::to_string(lite.outcome.badExits),
             std::to_string(pg.outcome.badExits));
    // Only an engine that reported an error prints this line.
    for (const EngineRun* run : {&lite, &pg})
        if (!run->outcome.firstError.empty())
            std::printf("%s: first error: %s\n", run == &lite ? "SQLite" : "PostgreSQL",
                        run->outcome.firstError.c_str());
    // Any failed append, missing row or unfinished station in either engine makes the exit status
    // 1.
    const bool clean = lite.outcome.failedAppends == 0 && pg.outcome.failedAppends == 0 &&
                       lite.rowsFound == expected && pg.rowsFound == expected &&
                       lite.outcome.badExits == 0 && pg.outcome.badExits == 0;
    return clean ? 0 : 1;
}

/*
 * Builds throwaway databases for tests: a SQLite file in a temporary directory, or a uniquely
 * named database on one PostgreSQL server shared by the whole process, registered under a
 * data-source name for as long as the object lives. testPgServer starts that server on first use
 * and points PGPASSFILE at the test role's password file before any test connects. exec and rows
 * run SQL outside the database layer, through the server for PostgreSQL and through runSql or a
 * short-lived Qt connection for SQLite. ScopedEnvironment saves an environment variable and puts
 * it back when destroyed.
 */
#include "TestDatabase.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <cstdlib>
#include <stdexcept>

PgServer& testPgServer() {
    // The lambda runs only on the first call, which C++ guarantees for a local static even with
    // concurrent callers. Removing PGPASSWORD keeps a value inherited from the caller's
    // environment from being used before the password file.
    static PgServer* server = [] {
        static PgServer instance;
        instance.createRole(kTestRole, kTestPassword);
        setenv("PGPASSFILE", instance.passwordFile(kTestRole, kTestPassword).c_str(), 1);
        unsetenv("PGPASSWORD");
        return &instance;
    }();
    return *server;
}

TestDatabase::TestDatabase(Engine engine, const std::string& dataSource, bool inMemory)
    : engine_(engine) {
    // /dev/shm is used only when asked for and writable; otherwise the system temporary location.
    // The directory and the SQLite file in it are removed when the object goes.
    dir_ = inMemory && QFileInfo(QStringLiteral("/dev/shm")).isWritable()
               ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/vintor-test-XXXXXX"))
               : std::make_unique<QTemporaryDir>();
    if (!dir_->isValid())
        throw std::runtime_error("no temporary directory");
    if (engine == Engine::Sqlite) {
        alias_ = dir_->filePath(QStringLiteral("база.sqlite"));
        // The layer opens existing files only.
        const QStringList created = runSql(alias_, {QStringLiteral("PRAGMA user_version = 1")});
        if (created.value(0) == QLatin1String("!error"))
            throw std::runtime_error(created.value(1).toStdString());
    } else {
        // The process id and a process-wide counter give each instance its own name, e.g.
        // test_4242_1, then test_4242_2.
        static std::atomic<int> counter{0};
        name_ = "test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        testPgServer().createDatabase(name_, kTestRole);
        alias_ = QString::fromStdString(testPgServer().uri(kTestRole, name_));
    }
    // Registration comes last, after the file or database exists. If it fails the constructor
    // throws and the members already built are destroyed, removing the directory.
    source_ = std::make_unique<ScopedDataSource>(dataSource, alias_);
    if (!source_->registered)
        throw std::runtime_error("data source not registered");
}

void TestDatabase::exec(const QStringList& statements) const {
    if (engine_ == Engine::Postgres) {
        // As the owner of the database, so that the tables are the owner's, as in a depot.
        testPgServer().sql(name_, "SET ROLE " + std::string(kTestRole) + ";\n" +
                                      statements.join(QStringLiteral(";\n")).toStdString() + ";\n");
        return;
    }
    const QStringList result = runSql(alias_, statements);
    if (result.value(0) == QLatin1String("!error"))
        throw std::runtime_error(result.value(1).toStdString());
}

QStringList TestDatabase::rows(const QString& query) const {
    if (engine_ == Engine::Postgres) {
        // The output ends in a newline, so splitting yields an empty last element, which is
        // dropped; an empty result becomes an empty list rather than one empty line.
        const QString out = QString::fromStdString(testPgServer().sql(name_, query.toStdString()));
        QStringList lines = out.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    QStringList lines;
    {
        // A named connection leaves any default connection alone. The inner block destroys q and
        // db before removeDatabase, which needs no object still using the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "rows");
        db.setDatabaseName(alias_);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery q(db);
        if (!q.exec(query))
            throw std::runtime_error(q.lastError().text().toStdString());
        while (q.next()) {
            QStringList columns;
            for (int i = 0; i < q.record().count(); ++i)
                columns << q.value(i).toString();
            lines << columns.join(QLatin1Char('|'));
        }
    }
    QSqlDatabase::removeDatabase("rows");
    return lines;
}

QString TestDatabase::autoKey(const QString& column) const {
    return engine_ == Engine::Sqlite
               ? QStringLiteral("\"%1\" INTEGER PRIMARY KEY AUTOINCREMENT").arg(column)
               : QStringLiteral("\"%1\" integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY")
                     .arg(column);
}

std::string engineName(Engine engine) {
    return engine == Engine::Sqlite ? "Sqlite" : "Postgres";
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv can change the text that getenv pointed to.
    if (const char* old = std::getenv(name))
        old_ = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// A variable that did not exist before is removed again rather than left set to an empty value.
ScopedEnvironment::~ScopedEnvironment() {
    if (old_)
        setenv(name_.c_str(), old_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

// A fresh database of either engine for one test, reached through a data source, with SQL run
// beside the database layer.
#pragma once

#include "DbTestSupport.h"
#include "support/PgServer.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

enum class Engine { Sqlite, Postgres };

// The role the tests connect as, and its password (with characters that need escaping in a
// password file and in SQL).
constexpr const char* kTestRole = "exam";
constexpr const char* kTestPassword = "Депо:№5 'пароль' \\ 42";

// The PostgreSQL server shared by the tests of one program, started on first use and stopped
// at the end of the program. It has the role kTestRole, and PGPASSFILE names a password file
// holding that role's password, as on a station.
PgServer& testPgServer();

class TestDatabase {
public:
    // An empty SQLite file, or a new database owned by kTestRole, registered as dataSource.
    // inMemory: the SQLite file lies in /dev/shm (when there is one), where committing costs no
    // disk flush; locking works the same.
    TestDatabase(Engine engine, const std::string& dataSource, bool inMemory = false);
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Engine engine() const { return engine_; }
    // What DBAlias holds for this database: the file path or the connection URI.
    const QString& alias() const { return alias_; }
    // The database's name on the PostgreSQL server (empty for SQLite).
    const std::string& name() const { return name_; }

    // Runs statements directly; throws std::runtime_error with the database's text.
    void exec(const QStringList& statements) const;
    // The rows of a query, columns joined by "|", NULL as an empty text.
    QStringList rows(const QString& query) const;
    // A column definition of an integer key that the database numbers itself.
    QString autoKey(const QString& column) const;

private:
    Engine engine_;
    std::string name_;
    std::unique_ptr<QTemporaryDir> dir_;
    QString alias_;
    std::unique_ptr<ScopedDataSource> source_;
};

// Sets (or, with nullptr, removes) an environment variable, and restores it at the end.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Test names for the engines: "Sqlite", "Postgres".
std::string engineName(Engine engine);

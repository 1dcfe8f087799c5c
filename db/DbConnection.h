// An open Qt SQL connection to the database behind a data source, removed when destroyed.
#pragma once

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QString>

// Stations sharing one SQLite file wait this long for each other's appends (and reads) instead
// of failing at once with "database is locked".
constexpr int kSqliteBusyTimeoutMs = 5000;

// The engines the layer speaks to, chosen by what the data source names.
enum class DbEngine { Sqlite, Postgres, Access };

class DbConnection {
public:
    // Looks up the data source and opens its database; throws DbError.
    explicit DbConnection(const QString& dataSource);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    QSqlDatabase database() const;
    DbEngine engine() const { return engine_; }
    // A table or column name as a quoted identifier; throws DbError for a name that
    // cannot be quoted safely.
    QString quoted(const QString& name, QSqlDriver::IdentifierType type) const;

private:
    QString connectionName;
    DbEngine engine_ = DbEngine::Sqlite;
};

// The database's own text of an error, else Qt's; without the statement excerpt and the
// error code that Qt's PostgreSQL driver adds.
QString errorText(const QSqlError& error);

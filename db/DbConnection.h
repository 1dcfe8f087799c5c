// An open Qt SQL connection to the database behind a data source, removed when destroyed.
#pragma once

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QString>

class DbConnection {
public:
    // Looks up the data source and opens its database; throws DbError.
    explicit DbConnection(const QString& dataSource);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    QSqlDatabase database() const;
    bool isSqlite() const { return sqlite; }
    // A table or column name as a quoted identifier; throws DbError for a name that
    // cannot be quoted safely.
    QString quoted(const QString& name, QSqlDriver::IdentifierType type) const;

private:
    QString connectionName;
    bool sqlite = false;
};

// The database's own text of an error, else Qt's.
QString errorText(const QSqlError& error);

// Tables of a database reached through a named data source, on Qt SQL.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// A database failure; message() is the database's own error text.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    const QString& message() const { return text; }

private:
    QString text;
};

// One row read from a table; values are looked up by column name.
class DbRow {
public:
    explicit DbRow(std::vector<std::pair<QString, QVariant>> fields) : fields(std::move(fields)) {}
    // Throws DbError when the table has no such column.
    QVariant value(const QString& column) const;

private:
    std::vector<std::pair<QString, QVariant>> fields;
};

using DbFields = std::vector<std::pair<QString, QVariant>>; // column name, value

// A table of the database behind a data source. The connection lives from open() to
// close() (or destruction); nothing stays open between uses.
class DbTable {
public:
    DbTable(const QString& dataSource, const QString& table);
    ~DbTable();
    DbTable(const DbTable&) = delete;
    DbTable& operator=(const DbTable&) = delete;

    void open(); // throws DbError (unknown data source, missing table, unreachable database)
    bool isOpen() const;
    // Every row in the order the database delivers them without an ORDER BY.
    std::vector<DbRow> readRows();
    // Appends one row with the given columns set (integer, QDate, bool, text) and posts it.
    void appendRow(const DbFields& fields);
    void close();

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
    QString dataSource;
    QString table;
};

// The user tables of the database behind a data source (no system tables). Throws DbError.
QStringList UserTables(const QString& dataSource);

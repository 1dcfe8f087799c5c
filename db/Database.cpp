#include "db/Database.h"

#include "db/DbConnection.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

struct DbTable::Connection {
    explicit Connection(const QString& dataSource) : link(dataSource) {}
    DbConnection link;
    QString quotedTable;
};

namespace {

void execute(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql))
        throw DbError(errorText(query.lastError()));
}

// SQLite has no date or yes/no type of its own: dates are stored as ISO text 'YYYY-MM-DD'
// and yes/no as 0 or 1, which the other programs reading the table expect.
QVariant valueFor(const QVariant& value, bool sqlite) {
    if (!sqlite || value.isNull())
        return value;
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    return value;
}

// Column names compare without regard to case, as in SQL. Qt's SQLite driver drops double
// quotes from the column names it reports, so they are not compared either.
bool sameColumn(QString reported, QString asked) {
    reported.remove(QLatin1Char('"'));
    asked.remove(QLatin1Char('"'));
    return reported.compare(asked, Qt::CaseInsensitive) == 0;
}

} // namespace

QVariant DbRow::value(const QString& column) const {
    for (const auto& [name, value] : fields)
        if (sameColumn(name, column))
            return value;
    throw DbError(QStringLiteral("Поле \"%1\" не найдено").arg(column));
}

DbTable::DbTable(const QString& dataSource, const QString& table)
    : dataSource(dataSource), table(table) {}

DbTable::~DbTable() = default;

void DbTable::open() {
    close();
    auto opened = std::make_unique<Connection>(dataSource);
    opened->quotedTable = opened->link.quoted(table, QSqlDriver::TableName);
    {
        // Reading no rows shows at once whether the table is there.
        QSqlQuery probe(opened->link.database());
        execute(probe, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(opened->quotedTable));
    }
    connection = std::move(opened);
}

bool DbTable::isOpen() const {
    return connection != nullptr;
}

std::vector<DbRow> DbTable::readRows() {
    if (!connection)
        throw DbError(QStringLiteral("Таблица \"%1\" не открыта").arg(table));
    std::vector<DbRow> rows;
    QSqlQuery query(connection->link.database());
    query.setForwardOnly(true);
    execute(query, QStringLiteral("SELECT * FROM %1").arg(connection->quotedTable));
    while (query.next()) {
        const QSqlRecord record = query.record();
        DbFields fields;
        fields.reserve(static_cast<size_t>(record.count()));
        for (int i = 0; i < record.count(); ++i)
            fields.emplace_back(record.fieldName(i), record.value(i));
        rows.emplace_back(std::move(fields));
    }
    if (query.lastError().isValid())
        throw DbError(errorText(query.lastError()));
    return rows;
}

void DbTable::appendRow(const DbFields& fields) {
    if (!connection)
        throw DbError(QStringLiteral("Таблица \"%1\" не открыта").arg(table));
    if (fields.empty())
        throw DbError(QStringLiteral("Нет полей для новой записи"));
    QStringList columns;
    QStringList placeholders;
    for (const auto& field : fields) {
        columns << connection->link.quoted(field.first, QSqlDriver::FieldName);
        placeholders << QStringLiteral("?");
    }
    QSqlQuery query(connection->link.database());
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(connection->quotedTable, columns.join(QLatin1String(", ")),
                                 placeholders.join(QLatin1String(", ")));
    if (!query.prepare(sql))
        throw DbError(errorText(query.lastError()));
    for (const auto& field : fields)
        query.addBindValue(valueFor(field.second, connection->link.isSqlite()));
    if (!query.exec())
        throw DbError(errorText(query.lastError()));
}

void DbTable::close() {
    connection.reset();
}

QStringList UserTables(const QString& dataSource) {
    DbConnection link(dataSource);
    if (!link.isSqlite())
        return link.database().tables(QSql::Tables);
    // SQLite keeps its own tables (sqlite_sequence, sqlite_stat1, ...) beside the user's.
    QStringList tables;
    {
        QSqlQuery query(link.database());
        execute(query, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                      "name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        while (query.next())
            tables << query.value(0).toString();
    }
    return tables;
}

#include "db/Database.h"

#include "db/DbConnection.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

struct DbTable::Connection {
    explicit Connection(const QString& dataSource) : link(dataSource) {}
    DbConnection link;
    QString quotedTable;
};

namespace {

// SQLite and stations sharing one file: a statement that finds the file locked by another
// station (SQLITE_BUSY) is run again every millisecond, up to the busy timeout. SQLite's own
// wait retries ever more rarely (every 100 ms after the first tries) and so keeps missing the
// short gaps between another station's rows; asking every millisecond catches them.
constexpr int kSqliteRetryMs = 1;
// After each posted row a station pauses this long, so that a waiting one gets its turn.
constexpr int kSqliteTurnPauseMs = 2;
const QString kSqliteBusyCode = QStringLiteral("5"); // SQLITE_BUSY

// Runs one step (exec or prepare) of a query; throws DbError with the database's text.
template <typename Step> void run(QSqlQuery& query, DbEngine engine, Step step) {
    const QDeadlineTimer deadline(kSqliteBusyTimeoutMs);
    while (!step()) {
        if (engine != DbEngine::Sqlite || query.lastError().nativeErrorCode() != kSqliteBusyCode ||
            deadline.hasExpired())
            throw DbError(errorText(query.lastError()));
        QThread::msleep(kSqliteRetryMs);
    }
}

void execute(QSqlQuery& query, DbEngine engine, const QString& sql) {
    run(query, engine, [&] { return query.exec(sql); });
}

// SQLite has no date or yes/no type of its own: dates are stored as ISO text 'YYYY-MM-DD'
// and yes/no as 0 or 1, which the other programs reading the table expect.
QVariant valueFor(const QVariant& value, DbEngine engine) {
    if (engine != DbEngine::Sqlite || value.isNull())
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
    if (!reported.contains(QLatin1Char('"')) && !asked.contains(QLatin1Char('"')))
        return reported.compare(asked, Qt::CaseInsensitive) == 0;
    reported.remove(QLatin1Char('"'));
    asked.remove(QLatin1Char('"'));
    return reported.compare(asked, Qt::CaseInsensitive) == 0;
}

// The columns of a table's primary key in key order (none without a key), each quoted. The
// table's name reaches the catalogue as a bound value.
QStringList primaryKeyColumns(const DbConnection& link, const QString& table,
                              const QString& quotedTable) {
    QString sql;
    QString name;
    switch (link.engine()) {
    case DbEngine::Sqlite:
        sql = QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk");
        name = table;
        break;
    case DbEngine::Postgres:
        sql = QStringLiteral(
            "SELECT a.attname FROM pg_index i CROSS JOIN LATERAL unnest(i.indkey) WITH "
            "ORDINALITY AS k(attnum, n) JOIN pg_attribute a ON a.attrelid = i.indrelid AND "
            "a.attnum = k.attnum WHERE i.indisprimary AND i.indrelid = to_regclass(?) "
            "ORDER BY k.n");
        name = quotedTable;
        break;
    case DbEngine::Access:
        return {}; // Access delivers a keyed table in the order of its key by itself
    }
    QSqlQuery query(link.database());
    query.setForwardOnly(true);
    run(query, link.engine(), [&] { return query.prepare(sql); });
    query.addBindValue(name);
    run(query, link.engine(), [&] { return query.exec(); });
    QStringList columns;
    while (query.next())
        columns << link.quoted(query.value(0).toString(), QSqlDriver::FieldName);
    return columns;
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
        QSqlQuery probe(opened->link.database());
        if (opened->link.engine() == DbEngine::Postgres) {
            // Looking the name up in the catalogue needs no right on the table, so a station
            // role that may only append results opens the results table; a missing table gets
            // the server's own "relation ... does not exist".
            run(probe, DbEngine::Postgres,
                [&] { return probe.prepare(QStringLiteral("SELECT CAST(? AS regclass)")); });
            probe.addBindValue(opened->quotedTable);
            run(probe, DbEngine::Postgres, [&] { return probe.exec(); });
        } else {
            // Reading no rows shows at once whether the table is there.
            execute(probe, opened->link.engine(),
                    QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(opened->quotedTable));
        }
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
    // Without an ORDER BY, SQLite delivers rows by their row id and PostgreSQL as they lie on
    // disk; a keyed table is read in the order of its key, as Access delivers it.
    QString sql = QStringLiteral("SELECT * FROM %1").arg(connection->quotedTable);
    const QStringList key = primaryKeyColumns(connection->link, table, connection->quotedTable);
    if (!key.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + key.join(QLatin1String(", "));
    QSqlQuery query(connection->link.database());
    query.setForwardOnly(true);
    execute(query, connection->link.engine(), sql);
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
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(connection->quotedTable, columns.join(QLatin1String(", ")),
                                 placeholders.join(QLatin1String(", ")));
    const QSqlDatabase db = connection->link.database();
    const DbEngine engine = connection->link.engine();
    const bool sqlite = engine == DbEngine::Sqlite;
    // SQLite: the write lock is taken before anything is read. A plain INSERT would hold a read
    // lock while asking for the write lock, and SQLite refuses such a request at once instead
    // of letting it wait.
    if (sqlite) {
        QSqlQuery begin(db);
        execute(begin, engine, QStringLiteral("BEGIN IMMEDIATE"));
    }
    try {
        {
            QSqlQuery query(db);
            run(query, engine, [&] { return query.prepare(sql); });
            for (const auto& field : fields)
                query.addBindValue(valueFor(field.second, engine));
            run(query, engine, [&] { return query.exec(); });
        }
        if (sqlite) {
            QSqlQuery commit(db);
            execute(commit, engine, QStringLiteral("COMMIT"));
        }
    } catch (const DbError&) {
        if (sqlite) {
            QSqlQuery rollback(db);
            rollback.exec(QStringLiteral("ROLLBACK"));
        }
        throw;
    }
    if (sqlite)
        QThread::msleep(kSqliteTurnPauseMs);
}

void DbTable::close() {
    connection.reset();
}

QStringList UserTables(const QString& dataSource) {
    DbConnection link(dataSource);
    QString sql;
    switch (link.engine()) {
    case DbEngine::Access:
        return link.database().tables(QSql::Tables);
    case DbEngine::Sqlite:
        // SQLite keeps its own tables (sqlite_sequence, sqlite_stat1, ...) beside the user's.
        sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                             "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
        break;
    case DbEngine::Postgres:
        // The tables of the schema that unqualified names reach; the system catalogues, other
        // schemas, views, sequences and partitions of a table are left out.
        sql = QStringLiteral(
            "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') AND NOT "
            "c.relispartition ORDER BY c.relname");
        break;
    }
    QStringList tables;
    {
        QSqlQuery query(link.database());
        query.setForwardOnly(true);
        execute(query, link.engine(), sql);
        while (query.next())
            tables << query.value(0).toString();
    }
    return tables;
}

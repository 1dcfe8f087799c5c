#include "db/DbConnection.h"

#include "base/Win1251.h"
#include "db/Database.h"
#include "db/PgUri.h"
#include "platform/DataSources.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <atomic>
#include <optional>

namespace {

QString uniqueConnectionName() {
    static std::atomic<unsigned long long> counter{0};
    return QStringLiteral("vintor-db-%1").arg(++counter);
}

std::optional<QString> databaseFile(const QString& dataSource) {
    const std::optional<std::string> file =
        DataSourceFile(win1251::fromUtf8(dataSource.toStdString()));
    if (!file)
        return std::nullopt;
    return QString::fromStdU16String(win1251::toUtf16(*file));
}

bool isAccessFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("accdb"), Qt::CaseInsensitive) == 0;
}

// ODBC connection string for an Access file; the path in braces so that no character of it
// can add keywords of its own.
QString accessConnectionString(const QString& path) {
    const bool accdb =
        QFileInfo(path).suffix().compare(QLatin1String("accdb"), Qt::CaseInsensitive) == 0;
    const QString driver = accdb ? QStringLiteral("Microsoft Access Driver (*.mdb, *.accdb)")
                                 : QString::fromLatin1(kAccessDriver);
    QString braced = path;
    braced.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QStringLiteral("DRIVER={%1};DBQ={%2}").arg(driver, braced);
}

// SQLite opens the file through a URI with mode=rw, so a missing file is an error and is
// never created.
QString sqliteUri(const QString& path) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=rw");
}

QSqlDatabase addSqlite(const QString& connectionName, const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    // The layer waits for a locked file itself (Database.cpp), so SQLite's own wait is off.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=0"));
    db.setDatabaseName(sqliteUri(file));
    return db;
}

// The password never comes from here: libpq reads it from its password file or PGPASSWORD.
QSqlDatabase addPostgres(const QString& connectionName, const QString& uri) {
    const PgSettings settings = parsePgUri(uri);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    if (!db.isValid())
        throw DbError(QStringLiteral("Нет драйвера PostgreSQL для Qt (QPSQL): установите пакет "
                                     "libqt6sql6-psql"));
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setUserName(settings.user);
    db.setDatabaseName(settings.database);
    db.setConnectOptions(settings.connectOptions);
    return db;
}

QSqlDatabase addAccess(const QString& connectionName, const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
    db.setDatabaseName(accessConnectionString(file));
    return db;
}

DbEngine openDatabase(const QString& connectionName, const QString& dataSource) {
    const std::optional<QString> file = databaseFile(dataSource);
    if (!file)
        throw DbError(QStringLiteral("Источник данных \"%1\" не найден").arg(dataSource));
    if (file->isEmpty())
        throw DbError(QStringLiteral("Для источника данных \"%1\" не указан файл базы данных")
                          .arg(dataSource));
    DbEngine engine = DbEngine::Sqlite;
    QSqlDatabase db;
    if (isPgUri(*file)) {
        engine = DbEngine::Postgres;
        db = addPostgres(connectionName, *file);
    } else if (isAccessFile(*file)) {
        engine = DbEngine::Access;
        db = addAccess(connectionName, *file);
    } else {
        db = addSqlite(connectionName, *file);
    }
    if (!db.open())
        throw DbError(errorText(db.lastError()));
    return engine;
}

} // namespace

QString errorText(const QSqlError& error) {
    QString own = error.databaseText();
    // PostgreSQL points into the statement ("LINE 1: ..." and a line with a caret under the
    // place); Qt's driver appends the error code in brackets. Neither helps the reader.
    static const QRegularExpression statementExcerpt(
        QStringLiteral("\\nLINE \\d+: [^\\n]*\\n[ ]*\\^[ ]*(?=\\n|$)"));
    static const QRegularExpression errorCode(QStringLiteral("\\([0-9A-Z]{5}\\)\\s*$"));
    own.remove(statementExcerpt);
    own.remove(errorCode);
    own = own.trimmed();
    return own.isEmpty() ? error.text().trimmed() : own;
}

DbConnection::DbConnection(const QString& dataSource) : connectionName(uniqueConnectionName()) {
    try {
        engine_ = openDatabase(connectionName, dataSource);
    } catch (...) {
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
}

DbConnection::~DbConnection() {
    database().close();
    QSqlDatabase::removeDatabase(connectionName);
}

QSqlDatabase DbConnection::database() const {
    return QSqlDatabase::database(connectionName, false);
}

QString DbConnection::quoted(const QString& name, QSqlDriver::IdentifierType type) const {
    // The drivers leave a name untouched when it looks quoted already (starting or ending
    // with a quote, or holding both brackets), so such names are refused instead.
    bool safe =
        !name.isEmpty() && !name.startsWith(QLatin1Char('"')) && !name.endsWith(QLatin1Char('"'));
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c == QLatin1Char('`') ||
            c == QLatin1Char('[') || c == QLatin1Char(']'))
            safe = false;
    // The drivers take a dot for a separator of schema and table. Access names hold no dots;
    // SQLite and PostgreSQL get the standard quoting, in which a dot is part of the name.
    if (engine_ == DbEngine::Access && name.contains(QLatin1Char('.')))
        safe = false;
    if (!safe)
        throw DbError(QStringLiteral("Недопустимое имя таблицы или поля: %1").arg(name));
    if (engine_ == DbEngine::Access)
        return database().driver()->escapeIdentifier(name, type);
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Helpers of the database tests: data sources for files and direct SQL on a fixture file.
#pragma once

#include "base/Win1251.h"
#include "platform/DataSources.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <string>

// Registers the data source `name` for `file`, the way the programs do, and removes it again.
class ScopedDataSource {
public:
    ScopedDataSource(const std::string& name, const QString& file) : name(name) {
        const std::string list =
            DataSourceAttributes({"DSN=" + name, "Description=Временная база данных",
                                  "DBQ=" + win1251::fromUtf16(file.toStdU16String())});
        registered = ConfigDataSource(DataSourceRequest::Add, kAccessDriver, list);
    }
    ~ScopedDataSource() {
        ConfigDataSource(DataSourceRequest::Remove, kAccessDriver,
                         DataSourceAttributes({"DSN=" + name}));
    }
    ScopedDataSource(const ScopedDataSource&) = delete;
    ScopedDataSource& operator=(const ScopedDataSource&) = delete;
    bool registered = false;

private:
    std::string name;
};

// Runs statements on an SQLite file through a connection of its own, closed at once.
// Gives the first column of every row of the last statement, or {"!error", text}.
inline QStringList runSql(const QString& file, const QStringList& statements) {
    QStringList result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fixture");
        db.setDatabaseName(file);
        if (!db.open())
            return {QStringLiteral("!error"), db.lastError().text()};
        for (const QString& sql : statements) {
            QSqlQuery query(db);
            if (!query.exec(sql)) {
                result = {QStringLiteral("!error"), query.lastError().text()};
                break;
            }
            result.clear();
            while (query.next())
                result << query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
    return result;
}

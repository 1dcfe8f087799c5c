// A station recording ticket results, as a process of its own: many of them started at once
// show whether concurrent appends to one results table wait for each other or fail.
//
// Usage: result-writer DBALIAS TABLE WRITER TICKETS ROWS SYNC_DIR
// Registers the data source "mash" for DBALIAS, opens TABLE once to load the driver, creates
// SYNC_DIR/ready-WRITER, waits for SYNC_DIR/go to appear, then records TICKETS tickets of ROWS
// rows each the way the station records a ticket: open the table, append and post the rows one
// by one, stop the ticket at the first failure, close. Each row's "Вопрос" names writer, ticket
// and row. Writes the number of failed opens and appends to SYNC_DIR/failed-WRITER, followed by
// the first error on a line of its own; exits with 0 only when none failed.
#include "base/Win1251.h"
#include "db/Database.h"
#include "platform/DataSources.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QThread>
#include <cstdio>

namespace {

bool waitForFile(const QString& path) {
    for (int i = 0; i < 120000; ++i) {
        if (QFile::exists(path))
            return true;
        QThread::msleep(1);
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: result-writer DBALIAS TABLE WRITER TICKETS ROWS SYNC_DIR\n");
        return 2;
    }
    const QString& table = args[2];
    const int writer = args[3].toInt();
    const int tickets = args[4].toInt();
    const int rowsPerTicket = args[5].toInt();

    ConfigDataSource(DataSourceRequest::Add, kAccessDriver,
                     DataSourceAttributes({"DSN=mash", "Description=Временная база данных",
                                           "DBQ=" + win1251::fromUtf8(args[1].toStdString())}));
    const QString sync = args[6] + QLatin1Char('/');
    const auto report = [&](int failed, const QString& error) {
        QFile file(sync + QStringLiteral("failed-") + args[3]);
        return file.open(QIODevice::WriteOnly) &&
               file.write(QByteArray::number(failed) + '\n' + error.toUtf8()) >= 0;
    };
    try {
        DbTable warmUp(QStringLiteral("mash"), table);
        warmUp.open();
    } catch (const DbError& e) {
        report(1, e.message());
        return 2;
    }
    QFile ready(sync + QStringLiteral("ready-") + args[3]);
    if (!ready.open(QIODevice::WriteOnly) || !waitForFile(sync + QStringLiteral("go")))
        return 2;

    int failed = 0;
    QString firstError;
    for (int ticket = 1; ticket <= tickets; ++ticket) {
        DbTable results(QStringLiteral("mash"), table);
        try {
            results.open();
            for (int row = 1; row <= rowsPerTicket; ++row)
                results.appendRow(
                    {{QStringLiteral("Таб N"), 5000 + writer},
                     {QStringLiteral("Дата"), QDate::currentDate()},
                     {QStringLiteral("Билет"), ticket},
                     {QStringLiteral("Сдал"), row % 2 == 0},
                     {QStringLiteral("Тип"), 1},
                     {QStringLiteral("Вопрос"),
                      QStringLiteral("Станция %1\\%2-%3.tmq").arg(writer).arg(ticket).arg(row)}});
        } catch (const DbError& e) {
            ++failed;
            if (firstError.isEmpty())
                firstError = e.message();
        }
    }
    if (!report(failed, firstError))
        return 2;
    return failed == 0 ? 0 : 1;
}

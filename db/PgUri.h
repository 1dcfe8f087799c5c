// PostgreSQL connection URIs (postgresql://user@host:port/dbname?params) as QPSQL settings.
#pragma once

#include <QString>

// What a connection URI sets, in the form QSqlDatabase takes it.
struct PgSettings {
    QString host; // one host, a socket directory, or a comma-separated list of them
    int port = -1;
    QString user;
    QString database;
    QString connectOptions; // further libpq keywords: key='value' pairs joined by ';'
};

// Whether a data source's database text is a PostgreSQL URI rather than a file.
bool isPgUri(const QString& text);

// Parses a URI by the rules of libpq's URIs (percent-encoding, several hosts, IPv6 in
// brackets, query parameters that override the parts before them). A password, in the user
// part or as a parameter, is refused: it comes from libpq's password file or PGPASSWORD only,
// never from the configuration. Throws DbError with a Russian message that never repeats the
// password.
PgSettings parsePgUri(const QString& uri);

/*
 * Turns a PostgreSQL connection URI into the host, port, user, database and libpq option string
 * that DbConnection hands to Qt's QPSQL driver. parsePgUri strips the scheme and cuts the rest at
 * '?', the first '/' and the last '@' into parameters, database, user and host list. It fills a
 * Parts record through parseHosts and parseParameters, percent-decoding every piece on the way.
 * The host, port, user and dbname parameters replace what the URI itself gives, other lower-case
 * keywords become quoted options, and any password, malformed escape or bad port ends in DbError.
 */
#include "db/PgUri.h"

#include "db/Database.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

// Matched without regard to case; parsePgUri leaves text with neither prefix whole, and
// openDatabase calls it only after isPgUri.
constexpr const char* kSchemes[] = {"postgresql://", "postgres://"};
// libpq waits for an unreachable server without end unless told otherwise; a station would
// hang on its result page.
constexpr const char* kDefaultConnectTimeout = "10";

// Being noreturn lets callers go on after a failed check without a return of their own.
[[noreturn]] void refuse(const QString& reason) {
    throw DbError(QStringLiteral("Неверный адрес базы данных PostgreSQL: ") + reason);
}

[[noreturn]] void refusePassword() {
    throw DbError(QStringLiteral(
        "Адрес базы данных PostgreSQL не должен содержать пароль. Пароль берётся из файла "
        "паролей PostgreSQL (~/.pgpass или файл, названный в PGPASSFILE) или из переменной "
        "PGPASSWORD."));
}

// Value of one hexadecimal digit in either case, -1 for any other character.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes %XX sequences; the result is UTF-8. The text itself is never repeated in the
// message, as it may be a password.
QString percentDecoded(const QByteArray& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // Both digits must lie before the end: for "%4", i is 0 and the size is 2, so 2 < 2 fails,
        // high is -1 and the text is refused.
        const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            refuse(QStringLiteral("после знака \"%\" должны стоять две шестнадцатеричные цифры"));
        // Example: "%2C" gives 2 * 16 + 12 = 44, a comma; parseHosts splits before decoding, so an
        // escaped comma stays inside one host name.
        const char c = static_cast<char>(high * 16 + low);
        if (c == '\0')
            refuse(QStringLiteral("нулевой символ %00 недопустим"));
        bytes += c;
        i += 2;
    }
    return QString::fromUtf8(bytes);
}

// A port list ("5432" or "5432,5433", an empty entry meaning the default): each entry a
// number 1..65535.
void checkPorts(const QString& ports) {
    for (const QString& port : ports.split(QLatin1Char(','))) {
        if (port.isEmpty())
            continue;
        bool ok = false;
        const int number = port.toInt(&ok);
        // toInt accepts a leading '+', so "+5432" is refused separately; "0" and "65536" fall
        // outside the range.
        if (!ok || number < 1 || number > 65535 || port.startsWith(QLatin1Char('+')))
            refuse(QStringLiteral("неверный номер порта \"%1\"").arg(port));
    }
}

// libpq's keywords are lower-case words with underscores; nothing else may reach the option
// string.
bool isKeyword(const QString& key) {
    if (key.isEmpty())
        return false;
    for (const QChar c : key)
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_')))
            return false;
    return true;
}

// A value in libpq's quoted form.
QString quotedValue(QString value) {
    // Backslashes are doubled before quotes are escaped; in the other order the backslash put
    // before each quote would be doubled as well. Example: it's becomes 'it\'s'.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

struct Parts {
    // hosts and ports run in parallel, one entry each per host, with an empty port where none was
    // written.
    QStringList hosts;
    QStringList ports;
    QString user;
    QString database;
    // Set only by a host or port parameter, which then replaces the URI's own list.
    std::optional<QString> hostParameter;
    std::optional<QString> portParameter;
    std::vector<std::pair<QString, QString>> options;
};

// host[:port][,host[:port]...], an IPv6 address in brackets.
void parseHosts(const QByteArray& hostList, Parts& parts) {
    if (hostList.isEmpty())
        return;
    // Example: "[::1]:5433,db" gives hosts "::1" and "db" and ports "5433" and "".
    for (const QByteArray& entry : hostList.split(',')) {
        QByteArray host;
        QByteArray rest;
        if (entry.startsWith('[')) {
            const qsizetype close = entry.indexOf(']');
            if (close < 0)
                refuse(QStringLiteral("не закрыта скобка \"[\" в адресе узла"));
            host = entry.mid(1, close - 1);
            if (host.isEmpty())
                refuse(QStringLiteral("пустой адрес узла в скобках \"[]\""));
            rest = entry.mid(close + 1);
            if (!rest.isEmpty() && !rest.startsWith(':'))
                refuse(QStringLiteral("после адреса узла в скобках ожидается \":\" и порт"));
        } else {
            const qsizetype colon = entry.indexOf(':');
            host = colon < 0 ? entry : entry.left(colon);
            rest = colon < 0 ? QByteArray() : entry.mid(colon);
        }
        parts.hosts << percentDecoded(host);
        // mid(1) drops the colon; a lone ":" leaves an empty port, which means the default.
        parts.ports << (rest.isEmpty() ? QString() : percentDecoded(rest.mid(1)));
    }
}

void parseParameters(const QByteArray& query, Parts& parts) {
    if (query.isEmpty())
        return;
    for (const QByteArray& pair : query.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            refuse(QStringLiteral("параметр без знака \"=\" и значения"));
        const QString key = percentDecoded(pair.left(equals));
        // The password key is refused before the value is decoded or the second '=' checked, so no
        // part of a password reaches an error message.
        if (key == QLatin1String("password"))
            refusePassword();
        if (pair.indexOf('=', equals + 1) >= 0)
            refuse(QStringLiteral("лишний знак \"=\" в параметре \"%1\"").arg(key));
        const QString value = percentDecoded(pair.mid(equals + 1));
        // A repeated host, port, user or dbname overwrites the earlier one, so only the last
        // counts.
        if (key == QLatin1String("host"))
            parts.hostParameter = value;
        else if (key == QLatin1String("port"))
            parts.portParameter = value;
        else if (key == QLatin1String("user"))
            parts.user = value;
        else if (key == QLatin1String("dbname"))
            parts.database = value;
        else if (key == QLatin1String("ssl") && value == QLatin1String("true"))
            parts.options.emplace_back(QStringLiteral("sslmode"), QStringLiteral("require"));
        else if (!isKeyword(key))
            refuse(QStringLiteral("недопустимое имя параметра \"%1\"").arg(key));
        else
            parts.options.emplace_back(key, value);
    }
}

} // namespace

bool isPgUri(const QString& text) {
    for (const char* scheme : kSchemes)
        if (text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    return false;
}

PgSettings parsePgUri(const QString& uri) {
    QByteArray rest = uri.toUtf8();
    for (const char* scheme : kSchemes)
        if (uri.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) {
            // rest is the UTF-8 form of uri and the schemes are ASCII, so cutting qstrlen(scheme)
            // bytes removes exactly the characters compared.
            rest = rest.mid(static_cast<qsizetype>(qstrlen(scheme)));
            break;
        }

    Parts parts;
    const qsizetype queryStart = rest.indexOf('?');
    const QByteArray query = queryStart < 0 ? QByteArray() : rest.mid(queryStart + 1);
    QByteArray path = queryStart < 0 ? rest : rest.left(queryStart);

    const qsizetype slash = path.indexOf('/');
    QByteArray authority = slash < 0 ? path : path.left(slash);
    if (slash >= 0)
        parts.database = percentDecoded(path.mid(slash + 1));

    // The last '@' ends the user part, so a raw '@' inside the user name stays in it.
    const qsizetype at = authority.lastIndexOf('@');
    if (at >= 0) {
        const QByteArray userInfo = authority.left(at);
        const qsizetype colon = userInfo.indexOf(':');
        // "user:@host" has an empty password and passes with the colon dropped; "user:x@host" is
        // refused.
        if (colon >= 0 && colon + 1 < userInfo.size())
            refusePassword();
        parts.user = percentDecoded(colon < 0 ? userInfo : userInfo.left(colon));
        authority = authority.mid(at + 1);
    }
    parseHosts(authority, parts);
    parseParameters(query, parts);

    PgSettings settings;
    settings.user = parts.user;
    settings.database = parts.database;
    settings.host = parts.hostParameter.value_or(parts.hosts.join(QLatin1Char(',')));
    QString ports = parts.portParameter.value_or(parts.ports.join(QLatin1Char(',')));
    // With hosts "a,b" and no ports the joined list is ",", only separators, so it is cleared and
    // no port is set.
    if (std::all_of(ports.cbegin(), ports.cend(), [](QChar c) { return c == QLatin1Char(','); }))
        ports.clear();
    checkPorts(ports);

    QStringList options;
    if (!ports.isEmpty()) {
        // QSqlDatabase::setPort takes one number, so a list such as "5432,5433" goes to libpq as
        // port='5432,5433'.
        if (ports.contains(QLatin1Char(',')))
            options << QStringLiteral("port=") + quotedValue(ports);
        else
            settings.port = ports.toInt();
    }
    bool timeoutGiven = false;
    for (const auto& [key, value] : parts.options) {
        // Qt turns every ";" of the option string into a blank, inside quotes as well.
        if (value.contains(QLatin1Char(';')))
            refuse(QStringLiteral("знак \";\" в значении параметра \"%1\"").arg(key));
        timeoutGiven = timeoutGiven || key == QLatin1String("connect_timeout");
        options << key + QLatin1Char('=') + quotedValue(value);
    }
    // Added only when the URI gave no connect_timeout of its own.
    if (!timeoutGiven)
        options << QStringLiteral("connect_timeout=") + QLatin1String(kDefaultConnectTimeout);
    settings.connectOptions = options.join(QLatin1Char(';'));
    return settings;
}

// PostgreSQL connection URIs as they reach Qt's PostgreSQL driver.
#include "db/PgUri.h"
#include "db/Database.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

// "(accepted)" marks success and cannot be mistaken for a refusal.
QString refusal(const QString& uri) {
    try {
        parsePgUri(uri);
    } catch (const DbError& e) {
        return e.message();
    }
    return QStringLiteral("(accepted)");
}

} // namespace

TEST(PgUriTest, RecognisesBothSchemesOnly) {
    // The scheme is matched only at the start, in any letter case, and needs "://". A single
    // slash, another scheme or a path that merely contains the text is refused.
    EXPECT_TRUE(isPgUri("postgresql://exam@/depot"));
    EXPECT_TRUE(isPgUri("postgres://depot-db/depot"));
    EXPECT_TRUE(isPgUri("PostgreSQL://depot-db/depot"));
    EXPECT_FALSE(isPgUri("/home/exam/postgresql://x.sqlite"));
    EXPECT_FALSE(isPgUri("postgresql:/depot"));
    EXPECT_FALSE(isPgUri("C:\\База\\mash.mdb"));
    EXPECT_FALSE(isPgUri("mysql://exam@host/depot"));
}

TEST(PgUriTest, PartsBecomeDriverSettings) {
    const QString timeout = QStringLiteral("connect_timeout=10");
    const struct {
        QString uri;
        QString host;
        int port;
        QString user;
        QString database;
        QString options;
    } cases[] = {
        {"postgresql://exam@/depot?host=/run/postgresql", "/run/postgresql", -1, "exam", "depot",
         timeout},
        {"postgres://exam@db.depot.local:5433/depot", "db.depot.local", 5433, "exam", "depot",
         timeout},
        {"postgresql://", "", -1, "", "", timeout},
        {"postgresql:///depot", "", -1, "", "depot", timeout},
        {"postgresql://%D1%8D%D0%BA%D0%B7%D0%B0%D0%BC%D0%B5%D0%BD@%2Fvar%2Frun%2Fpostgresql/"
         "%D0%94%D0%B5%D0%BF%D0%BE%20%E2%84%965",
         "/var/run/postgresql", -1, "экзамен", "Депо №5", timeout},
        {"postgresql://экзамен@сервер-депо/Депо №5", "сервер-депо", -1, "экзамен", "Депо №5",
         timeout},
        {"postgresql://[::1]:5432/depot", "::1", 5432, "", "depot", timeout},
        {"postgresql://[2001:db8::7]/depot", "2001:db8::7", -1, "", "depot", timeout},
        {"postgresql://a:5432,b:5433/depot?target_session_attrs=read-write", "a,b", -1, "", "depot",
         "port='5432,5433';target_session_attrs='read-write';" + timeout},
        {"postgresql://a,b/depot", "a,b", -1, "", "depot", timeout},
        // Parameters override the parts before them; other keywords pass on, quoted.
        {"postgresql://other@host:1/db?user=exam&port=5432&dbname=depot&host=main", "main", 5432,
         "exam", "depot", timeout},
        {"postgresql://exam@host/depot?sslmode=verify-full&connect_timeout=3&application_name="
         "Vintor%20%D0%B4%D0%B5%D0%BF%D0%BE",
         "host", -1, "exam", "depot",
         "sslmode='verify-full';connect_timeout='3';application_name='Vintor депо'"},
        {"postgresql://host/depot?ssl=true", "host", -1, "", "depot",
         "sslmode='require';" + timeout},
        {"postgresql://host/depot?options=-c%20search_path%3D%D0%B4%D0%B5%D0%BF%D0%BE", "host", -1,
         "", "depot", "options='-c search_path=депо';" + timeout},
        {"postgresql://host/depot?application_name=it%27s%5C", "host", -1, "", "depot",
         "application_name='it\\'s\\\\';" + timeout},
        {"postgresql://host/depot?passfile=/etc/vintor/pgpass", "host", -1, "", "depot",
         "passfile='/etc/vintor/pgpass';" + timeout},
        {"postgresql://exam:@host/depot", "host", -1, "exam", "depot", timeout},
    };
    for (const auto& c : cases) {
        PgSettings settings;
        try {
            settings = parsePgUri(c.uri);
        } catch (const DbError& e) {
            // A refused case is recorded as a failure, and the loop moves on to the next case.
            ADD_FAILURE() << c.uri.toStdString() << ": " << e.what();
            continue;
        }
        EXPECT_EQ(settings.host, c.host) << c.uri.toStdString();
        EXPECT_EQ(settings.port, c.port) << c.uri.toStdString();
        EXPECT_EQ(settings.user, c.user) << c.uri.toStdString();
        EXPECT_EQ(settings.database, c.database) << c.uri.toStdString();
        EXPECT_EQ(settings.connectOptions, c.options) << c.uri.toStdString();
    }
}

TEST(PgUriTest, PasswordsAreRefusedAndNeverRepeated) {
    const QString secret = QStringLiteral("Тайна-8461");
    const QString encoded = QUrl::toPercentEncoding(secret);
    // Each form must be refused: in the user part, percent-encoded, or as a parameter. The case
    // ending in "=x" must report the password, not the extra "=".
    const QString uris[] = {
        "postgresql://exam:" + secret + "@host/depot",
        "postgresql://exam:" + encoded + "@host/depot",
        "postgresql://exam:" + secret + "@/depot?host=/run/postgresql",
        "postgresql://exam@host/depot?password=" + secret,
        "postgresql://exam@host/depot?sslmode=require&password=" + encoded,
        "postgresql://exam@host/depot?password=" + secret + "=x",
    };
    for (const QString& uri : uris) {
        const QString message = refusal(uri);
        EXPECT_TRUE(message.contains("не должен содержать пароль") && message.contains(".pgpass"))
            << uri.toStdString() << ": " << message.toStdString();
        // The message must not contain the secret or even its digits, so the password cannot leak
        // into logs or dialogs.
        EXPECT_FALSE(message.contains(secret)) << message.toStdString();
        EXPECT_FALSE(message.contains("8461")) << message.toStdString();
    }
}

TEST(PgUriTest, MalformedUrisAreRefusedWithTheReason) {
    const struct {
        QString uri;
        QString reason;
    } cases[] = {
        {"postgresql://host:54x2/depot", "неверный номер порта \"54x2\""},
        {"postgresql://host:70000/depot", "неверный номер порта \"70000\""},
        {"postgresql://host/depot?port=0", "неверный номер порта \"0\""},
        {"postgresql://[::1/depot", "не закрыта скобка"},
        {"postgresql://[::1]x/depot", "после адреса узла в скобках"},
        {"postgresql://host/%D0%9", "две шестнадцатеричные цифры"},
        {"postgresql://host/de%zzpot", "две шестнадцатеричные цифры"},
        {"postgresql://host/de%00pot", "%00"},
        {"postgresql://host/depot?sslmode", "без знака \"=\""},
        {"postgresql://host/depot?a=b=c", "лишний знак \"=\" в параметре \"a\""},
        {"postgresql://host/depot?Sslmode=require", "недопустимое имя параметра \"Sslmode\""},
        {"postgresql://host/depot?x%27%3Dy=1", "недопустимое имя параметра"},
        {"postgresql://host/depot?application_name=a%3Bb", "знак \";\""},
    };
    for (const auto& c : cases) {
        const QString message = refusal(c.uri);
        EXPECT_TRUE(message.startsWith("Неверный адрес базы данных PostgreSQL: "))
            << c.uri.toStdString() << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(c.reason))
            << c.uri.toStdString() << ": " << message.toStdString();
    }
}

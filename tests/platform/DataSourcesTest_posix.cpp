// Data sources kept in the process (where the system is not Windows): registration, lookup and
// removal.
#include "platform/DataSources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds a source through the access driver from key=value pairs that DataSourceAttributes turns
// into one list; true when the request is accepted.
bool add(const std::vector<std::string>& pairs) {
    return ConfigDataSource(DataSourceRequest::Add, kAccessDriver, DataSourceAttributes(pairs));
}

// Removal needs only the DSN pair.
bool removeSource(const std::string& name) {
    return ConfigDataSource(DataSourceRequest::Remove, kAccessDriver,
                            DataSourceAttributes({"DSN=" + name}));
}

// "база" and "БАЗА" in Windows-1251.
const std::string kLowerCyrillic = "\xE1\xE0\xE7\xE0";
const std::string kUpperCyrillic = "\xC1\xC0\xC7\xC0";

} // namespace

// Sources live in the process and every test shares them, so each test removes what it adds; a
// leftover entry would make another test's not-found check fail.
TEST(DataSources, AddedSourceGivesItsFileUntilRemoved) {
    EXPECT_FALSE(DataSourceFile("mash"));
    ASSERT_TRUE(add({"DSN=mash", "Description=Временная база данных", "DBQ=/srv/mash.sqlite"}));
    EXPECT_EQ(DataSourceFile("mash"), "/srv/mash.sqlite");

    EXPECT_TRUE(removeSource("mash"));
    EXPECT_FALSE(DataSourceFile("mash"));
    EXPECT_FALSE(removeSource("mash")) << "nothing left to remove";
}

// Both lookup and removal go by the other case than the one added, for Cyrillic as well as Latin
// names and for the lowercase keywords dsn and dbq.
TEST(DataSources, NamesAndKeywordsCompareWithoutCase) {
    ASSERT_TRUE(add({"dsn=" + kLowerCyrillic, "dbq=/srv/a.sqlite"}));
    EXPECT_EQ(DataSourceFile(kUpperCyrillic), "/srv/a.sqlite");
    ASSERT_TRUE(add({"DSN=MashCfg", "DBQ=/srv/b.sqlite"}));
    EXPECT_EQ(DataSourceFile("MASHCFG"), "/srv/b.sqlite");

    EXPECT_TRUE(removeSource(kUpperCyrillic));
    EXPECT_TRUE(removeSource("mashcfg"));
    EXPECT_FALSE(DataSourceFile(kLowerCyrillic));
    EXPECT_FALSE(DataSourceFile("MashCfg"));
}

// A name that differs only in case replaces the file; after one removal nothing is left, so the
// first add was not kept as a second entry.
TEST(DataSources, AddingAnExistingNameReplacesItsFile) {
    ASSERT_TRUE(add({"DSN=mash", "DBQ=/srv/old.sqlite"}));
    ASSERT_TRUE(add({"DSN=MASH", "DBQ=/srv/new.sqlite"}));
    EXPECT_EQ(DataSourceFile("mash"), "/srv/new.sqlite");
    EXPECT_TRUE(removeSource("mash"));
    EXPECT_FALSE(DataSourceFile("mash")) << "one name, one entry";
}

TEST(DataSources, SourcesAreIndependent) {
    ASSERT_TRUE(add({"DSN=mash", "DBQ=/srv/mash.sqlite"}));
    ASSERT_TRUE(add({"DSN=mashcfg", "DBQ=/srv/cfg.sqlite"}));
    EXPECT_TRUE(removeSource("mashcfg"));
    EXPECT_EQ(DataSourceFile("mash"), "/srv/mash.sqlite");
    EXPECT_TRUE(removeSource("mash"));
}

// An empty DBQ and a missing DBQ both give an empty file, which is still a found source and
// differs from the empty result of an unknown name.
TEST(DataSources, EmptyDatabaseFileIsKeptAsEmpty) {
    ASSERT_TRUE(add({"DSN=mashcfg", "Description=Временная база данных", "DBQ="}));
    EXPECT_EQ(DataSourceFile("mashcfg"), "");
    ASSERT_TRUE(add({"DSN=mash"}));
    EXPECT_EQ(DataSourceFile("mash"), "");
    EXPECT_TRUE(removeSource("mashcfg"));
    EXPECT_TRUE(removeSource("mash"));
}

// Only the first "=" splits keyword from value; a later "=" and ";" stay in the value.
TEST(DataSources, ValueKeepsEverythingAfterTheFirstEquals) {
    ASSERT_TRUE(add({"DSN=mash", "DBQ=/srv/a=b;c.sqlite"}));
    EXPECT_EQ(DataSourceFile("mash"), "/srv/a=b;c.sqlite");
    EXPECT_TRUE(removeSource("mash"));
}

TEST(DataSources, ListWithoutItsClosingNulsIsReadToItsEnd) {
    // Subtracting one drops the literal's closing NUL, so the list stops after the last pair with
    // no terminating NUL, and is still read to its end.
    const char text[] = "DSN=mash\0DBQ=/srv/mash.sqlite";
    const std::string list(text, sizeof text - 1);
    ASSERT_TRUE(ConfigDataSource(DataSourceRequest::Add, kAccessDriver, list));
    EXPECT_EQ(DataSourceFile("mash"), "/srv/mash.sqlite");
    EXPECT_TRUE(removeSource("mash"));
}

TEST(DataSources, PairsAfterTheDoubleNulAreNotRead) {
    // The first double NUL ends the list, so the DBQ pair after it is ignored and mash is added
    // with an empty file.
    const char text[] = "DSN=mash\0\0DBQ=/srv/ignored.sqlite\0";
    const std::string list(text, sizeof text); // with the closing NUL of the literal
    ASSERT_TRUE(ConfigDataSource(DataSourceRequest::Add, kAccessDriver, list));
    EXPECT_EQ(DataSourceFile("mash"), "");
    EXPECT_TRUE(removeSource("mash"));
}

TEST(DataSources, RefusedRequestsChangeNothing) {
    ASSERT_TRUE(add({"DSN=mash", "DBQ=/srv/mash.sqlite"}));
    const struct {
        const char* what;
        DataSourceRequest request;
        std::string driver;
        std::string list;
    } cases[] = {
        {"unknown driver", DataSourceRequest::Add, "SQL Server",
         DataSourceAttributes({"DSN=mash", "DBQ=/srv/other.sqlite"})},
        {"no DSN", DataSourceRequest::Add, kAccessDriver,
         DataSourceAttributes({"DBQ=/srv/other.sqlite"})},
        {"empty DSN", DataSourceRequest::Add, kAccessDriver,
         DataSourceAttributes({"DSN=", "DBQ=/srv/other.sqlite"})},
        {"pair without =", DataSourceRequest::Add, kAccessDriver,
         DataSourceAttributes({"DSN=mash", "DBQ"})},
        {"pair without keyword", DataSourceRequest::Add, kAccessDriver,
         DataSourceAttributes({"DSN=mash", "=/srv/other.sqlite"})},
        {"name with a bracket", DataSourceRequest::Add, kAccessDriver,
         DataSourceAttributes({"DSN=[mash]", "DBQ=/srv/other.sqlite"})},
        {"name with a backslash", DataSourceRequest::Add, kAccessDriver,
         DataSourceAttributes({"DSN=a\\b", "DBQ=/srv/other.sqlite"})},
        {"empty list", DataSourceRequest::Add, kAccessDriver, std::string(2, '\0')},
        {"remove without DSN", DataSourceRequest::Remove, kAccessDriver, DataSourceAttributes({})},
        {"remove with unknown driver", DataSourceRequest::Remove, "SQL Server",
         DataSourceAttributes({"DSN=mash"})},
        {"remove of an unknown name", DataSourceRequest::Remove, kAccessDriver,
         DataSourceAttributes({"DSN=mash2"})},
    };
    // Each refused request must answer false and leave the existing mash entry pointing at its
    // file.
    for (const auto& c : cases) {
        EXPECT_FALSE(ConfigDataSource(c.request, c.driver, c.list)) << c.what;
        EXPECT_EQ(DataSourceFile("mash"), "/srv/mash.sqlite") << c.what;
    }
    // The bracketed name was refused, so no entry exists under it either.
    EXPECT_FALSE(DataSourceFile("[mash]"));
    EXPECT_TRUE(removeSource("mash"));
}

TEST(DataSources, DriverNameComparesWithoutCase) {
    // The driver name is accepted in capitals, and the removal in the usual spelling still finds
    // the source.
    ASSERT_TRUE(ConfigDataSource(DataSourceRequest::Add, "MICROSOFT ACCESS DRIVER (*.MDB)",
                                 DataSourceAttributes({"DSN=mash", "DBQ=/srv/mash.sqlite"})));
    EXPECT_TRUE(removeSource("mash"));
}

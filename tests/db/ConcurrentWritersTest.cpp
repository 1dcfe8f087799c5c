// Stations sharing one results database: appends at the same moment wait for each other
// instead of failing, on an SQLite file and on a PostgreSQL server.
#include "TestDatabase.h"
#include "db/Database.h"
#include "support/ResultWriters.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

const QString kResults = QStringLiteral("Результаты тестирования");

// Each test runs once per engine. The fixture creates the results table with an automatic key
// "Код", whose order the ordered query below reads as the order of posting.
class ConcurrentWritersTest : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        db.exec({QStringLiteral("CREATE TABLE \"%1\" (%2, \"Таб N\" INTEGER, \"Дата\" DATE, "
                                "\"Билет\" INTEGER, \"Сдал\" BOOLEAN, \"Тип\" INTEGER, "
                                "\"Вопрос\" TEXT)")
                     .arg(kResults, db.autoKey(QStringLiteral("Код")))});
    }

    TestDatabase db{GetParam(), "mash", true};
};

// Holds SQLite's write lock on a file from another connection, as another station does while
// it appends, until released.
class WriteLockHolder {
public:
    // The constructor blocks on the locked_ future until the thread has either taken the lock or
    // failed, so error() is final once construction returns; an empty error means the lock is
    // held.
    explicit WriteLockHolder(const QString& file) {
        std::future<QString> lockedResult = locked_.get_future();
        thread_ = std::thread([this, file] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "holder");
                db.setDatabaseName(file);
                QSqlQuery query(db);
                // BEGIN EXCLUSIVE takes SQLite's write lock at once instead of at the first write.
                if (!db.open() || !query.exec("BEGIN EXCLUSIVE")) {
                    locked_.set_value(query.lastError().text() + db.lastError().text());
                } else {
                    locked_.set_value(QString());
                    // The thread keeps the lock until release() fulfils release_; the COMMIT then
                    // ends the empty transaction.
                    release_.get_future().wait();
                    query.exec("COMMIT");
                }
                db.close();
            }
            QSqlDatabase::removeDatabase("holder");
        });
        error_ = lockedResult.get();
    }
    // Releasing in the destructor unblocks and joins the thread even when a test stops early.
    ~WriteLockHolder() { release(); }
    const QString& error() const { return error_; }
    void release() {
        // After the first join the thread is no longer joinable, so later calls, the destructor's
        // included, do nothing. When locking failed the thread never waits, so it is only joined,
        // and set_value is skipped.
        if (thread_.joinable()) {
            if (error_.isEmpty())
                release_.set_value();
            thread_.join();
        }
    }

private:
    std::promise<QString> locked_;
    std::promise<void> release_;
    std::thread thread_;
    QString error_;
};

} // namespace

TEST_P(ConcurrentWritersTest, EightStationsRecordingAtOnceLoseNothing) {
    const int writers = 8;
    const int tickets = 6;
    const int rows = 20;
    const WritersOutcome outcome = runResultWriters(RESULT_WRITER, db.alias().toStdString(),
                                                    kResults.toStdString(), writers, tickets, rows);
    EXPECT_EQ(outcome.badExits, 0) << outcome.firstError;
    EXPECT_EQ(outcome.failedAppends, 0) << outcome.firstError;

    // 8 writers × 6 tickets × 20 rows make 960. A distinct question count of 960 too means no row
    // was lost or written twice.
    const int total = writers * tickets * rows;
    EXPECT_EQ(db.rows(QStringLiteral("SELECT count(*), count(DISTINCT \"Вопрос\") FROM \"%1\"")
                          .arg(kResults)),
              QStringList{QStringLiteral("%1|%1").arg(total)});
    // Each station's rows in the order it posted them.
    for (int w = 1; w <= writers; ++w) {
        // Station w posts with personnel number 5000 + w. Its row r of ticket t sits at index (t -
        // 1) × rows + r - 1, e.g. ticket 2, row 3 at index 22.
        const QStringList questions =
            db.rows(QStringLiteral("SELECT \"Вопрос\" FROM \"%1\" WHERE \"Таб N\" = %2 ORDER BY "
                                   "\"Код\"")
                        .arg(kResults)
                        .arg(5000 + w));
        ASSERT_EQ(questions.size(), tickets * rows) << "writer " << w;
        for (int t = 1; t <= tickets; ++t)
            for (int r = 1; r <= rows; ++r)
                ASSERT_EQ(questions[(t - 1) * rows + r - 1],
                          QStringLiteral("Станция %1\\%2-%3.tmq").arg(w).arg(t).arg(r));
    }
}

// The name generator puts the engine name in each test name.
INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentWritersTest,
                         testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) { return engineName(info.param); });

TEST(SqliteSharedFileTest, AppendWaitsWhileAnotherStationWrites) {
    TestDatabase db(Engine::Sqlite, "mash");
    db.exec({"CREATE TABLE t (a INTEGER)"});
    DbTable table("mash", "t");
    table.open();

    // The holder opens the same file by db.alias() and holds SQLite's write lock on it.
    WriteLockHolder holder(db.alias());
    ASSERT_EQ(holder.error(), "");
    // The other station finishes its append a moment later, well within the wait.
    std::thread releaser([&holder] {
        // 300 ms is the time the lock stays held; appendRow must wait it out instead of failing.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.release();
    });
    EXPECT_NO_THROW(table.appendRow({{"a", 1}}));
    releaser.join();
    EXPECT_EQ(db.rows("SELECT count(*) FROM t"), QStringList{"1"});
}

TEST(SqliteSharedFileTest, LockThatOutlastsTheWaitIsReportedAndAddsNothing) {
    TestDatabase db(Engine::Sqlite, "mash");
    db.exec({"CREATE TABLE t (a INTEGER)"});
    DbTable table("mash", "t");
    table.open();
    {
        // The holder is never released in this block, so appendRow must give up with SQLite's own
        // "database is locked" text; leaving the block frees the lock.
        WriteLockHolder holder(db.alias());
        ASSERT_EQ(holder.error(), "");
        try {
            table.appendRow({{"a", 1}});
            ADD_FAILURE() << "appended under another station's lock";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), "database is locked");
        }
    }
    table.close();
    // No rows shows that the refused append left nothing behind.
    EXPECT_EQ(db.rows("SELECT count(*) FROM t"), QStringList{"0"});
}

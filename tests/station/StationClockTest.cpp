// The station's clock and random numbers, and the fake clock the other tests rely on.
#include "support/FakeClock.h"

#include <QtTest>

class StationClockTest : public QObject {
    Q_OBJECT
private slots:
    void fakeClockQueuedThenFixed() {
        FakeClock clock;
        // While a FakeClock exists, StationClock::instance() returns that very object, so code
        // that asks the singleton gets the fake.
        QCOMPARE(&StationClock::instance(), static_cast<StationClock*>(&clock));
        clock.setTickCount(0xFFFFFFF0u);
        // The count is unsigned 32-bit and wraps: 0xFFFFFFF0 + 0x20 = 0x100000010, of which 0x10
        // remains.
        clock.advance(0x20);
        QCOMPARE(StationClock::instance().tickCount(), 0x10u);
        clock.queueRandom({5, 7});
        clock.setRandom(3);
        // Queued values come out first, in order and whatever the range; only once the queue is
        // empty is the fixed value 3 returned.
        QCOMPARE(StationClock::instance().random(999), 5);
        QCOMPARE(StationClock::instance().random(10), 7);
        QCOMPARE(StationClock::instance().random(10), 3);
        QCOMPARE(clock.randomRanges(), (QList<int>{999, 10, 10}));
    }

    void systemClockRandomStaysInRange() {
        StationClock& clock = StationClock::instance();
        for (int i = 0; i < 1000; ++i) {
            const int r = clock.random(7);
            QVERIFY2(r >= 0 && r < 7, qPrintable(QString::number(r)));
        }
        // A range of zero yields 0 rather than failing.
        QCOMPARE(clock.random(0), 0);
        QCOMPARE(clock.today(), QDate::currentDate());
    }
};

QTEST_MAIN(StationClockTest)
#include "StationClockTest.moc"

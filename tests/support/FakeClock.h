// A station clock for tests: a tick count and a date set by the test, chosen random numbers.
#pragma once

#include "station/StationClock.h"

#include <QList>
#include <deque>
#include <initializer_list>

class FakeClock final : public StationClock {
public:
    // Installs itself as the station's clock until destroyed.
    FakeClock();
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void setTickCount(uint32_t ms) { ticks_ = ms; }
    void advance(uint32_t ms) { ticks_ += ms; } // wraps like the real count
    void setToday(const QDate& date) { today_ = date; }

    // Queued numbers are returned first, one per call, then the fixed number (0 unless set).
    // A number outside the range asked for is returned as it is: the test chose it.
    void queueRandom(std::initializer_list<int> numbers);
    void setRandom(int number) { fixedRandom_ = number; }
    const QList<int>& randomRanges() const { return ranges_; } // the ranges asked for, in order

    uint32_t tickCount() override { return ticks_; }
    QDate today() override { return today_; }
    int random(int range) override;

private:
    uint32_t ticks_ = 1000;
    QDate today_{2024, 3, 15};
    std::deque<int> queued_;
    int fixedRandom_ = 0;
    QList<int> ranges_;
};

// The station's clock and random numbers, replaceable by tests.
#pragma once

#include <QDate>
#include <cstdint>

class StationClock {
public:
    virtual ~StationClock() = default;

    virtual uint32_t tickCount() = 0; // milliseconds, wraps like the system tick count
    virtual QDate today() = 0;
    virtual int random(int range) = 0; // uniform in 0..range-1

    static StationClock& instance();
    static void install(StationClock* clock); // nullptr restores the system clock
};

#include "station/StationClock.h"

#include <QRandomGenerator>
#include <chrono>

namespace {

class SystemClock final : public StationClock {
public:
    // Seeded from the clock once, when the station first asks for the clock.
    SystemClock()
        : generator_(
              static_cast<quint32>(std::chrono::system_clock::now().time_since_epoch().count())) {}

    uint32_t tickCount() override {
        // Milliseconds of the monotonic clock; the cast keeps the low 32 bits, so the count
        // wraps after about 49.7 days like the system tick count.
        const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }

    QDate today() override { return QDate::currentDate(); }

    int random(int range) override {
        if (range <= 0)
            return 0;
        return static_cast<int>(generator_.bounded(static_cast<quint32>(range)));
    }

private:
    QRandomGenerator generator_;
};

StationClock* installedClock = nullptr;

} // namespace

StationClock& StationClock::instance() {
    static SystemClock system;
    return installedClock ? *installedClock : system;
}

void StationClock::install(StationClock* clock) {
    installedClock = clock;
}

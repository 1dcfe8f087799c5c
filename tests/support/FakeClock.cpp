/*
 * Every random call logs the range asked for, then answers from the queue in order, falling back
 * to the fixed number.
 */
#include "support/FakeClock.h"

FakeClock::FakeClock() {
    StationClock::install(this);
}

FakeClock::~FakeClock() {
    StationClock::install(nullptr);
}

void FakeClock::queueRandom(std::initializer_list<int> numbers) {
    queued_.insert(queued_.end(), numbers.begin(), numbers.end());
}

int FakeClock::random(int range) {
    // Recorded even when the fixed number answers.
    ranges_.append(range);
    if (queued_.empty())
        return fixedRandom_;
    const int number = queued_.front();
    queued_.pop_front();
    return number;
}

#pragma once
// Time sources: a monotonic clock for waits and timers, and the local wall clock.
#include <chrono>
#include <cstdint>

namespace tavlen::platform::ui {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic clock.
    virtual std::int64_t MonotonicMs() const = 0;
    // Local wall-clock time.
    virtual std::chrono::system_clock::time_point Now() const = 0;
};

class SystemClock : public Clock {
  public:
    std::int64_t MonotonicMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    std::chrono::system_clock::time_point Now() const override {
        return std::chrono::system_clock::now();
    }
};

}  // namespace tavlen::platform::ui

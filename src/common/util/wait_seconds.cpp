/*
 * Waits by comparing whole seconds of the clock and processing events between the checks.
 */
#include "common/util/wait_seconds.h"

#include <cmath>
#include <cstdint>

namespace tavlen::common {
namespace {

// Rounds down for negative times too: -1 ms gives -1, where plain division would give 0.
std::int64_t WholeSeconds(std::int64_t ms) {
    return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
}

}  // namespace

void WaitSeconds(double n, const platform::ui::Clock& clock, platform::ui::EventPump& pump) {
    const std::int64_t start = WholeSeconds(clock.MonotonicMs());
    while (true) {
        const std::int64_t now = clock.MonotonicMs();
        if (static_cast<double>(WholeSeconds(now)) - n >= static_cast<double>(start)) return;
        // Block no longer than up to the next second boundary.
        const std::int64_t toBoundary = (WholeSeconds(now) + 1) * 1000 - now;
        // At 1400 ms this is 600; exactly on a boundary it is 1000, never 0.
        pump.ProcessEvents(static_cast<int>(toBoundary));
    }
}

}  // namespace tavlen::common

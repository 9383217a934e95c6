#pragma once
// The wait that keeps the windows alive.
#include "platform/ui/clock.h"
#include "platform/ui/event_pump.h"

namespace tavlen::common {

// Returns once n whole-second boundaries of the monotonic clock have passed since the call, so
// WaitSeconds(1) returns at the next boundary (after 0 to 1 s) and n <= 0 at once. Events are
// processed all the while: the caller's own state may have changed on return.
void WaitSeconds(double n, const platform::ui::Clock& clock, platform::ui::EventPump& pump);

}  // namespace tavlen::common

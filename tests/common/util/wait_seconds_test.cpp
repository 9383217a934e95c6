#include "common/util/wait_seconds.h"

#include <gtest/gtest.h>

#include "support/fake_ui.h"

namespace tavlen::common {
namespace {

using testing::FakeClock;
using testing::FakeEventPump;

// A pump that advances the clock by exactly the time it was allowed to block.
class BoundaryPump : public platform::ui::EventPump {
  public:
    explicit BoundaryPump(FakeClock& clock) : clock_(clock) {}
    void ProcessEvents(int maxMs) override {
        ++calls;
        EXPECT_GT(maxMs, 0);
        EXPECT_LE(maxMs, 1000);
        clock_.Advance(maxMs);
    }
    int calls = 0;

  private:
    FakeClock& clock_;
};

TEST(WaitSecondsTest, CountsWholeSecondBoundaries) {
    struct Case {
        std::int64_t startMs;
        double n;
        std::int64_t waitedMs;
    } cases[] = {
        {5'999, 1, 1},        // just before a boundary: returns at it
        {5'000, 1, 1'000},    // just after one: a whole second
        {5'500, 2, 1'500},    //
        {5'000, 2, 2'000},    //
        {5'500, 0, 0},        // at once
        {5'500, -1, 0},       //
        {5'500, 1.5, 1'500},  // boundaries counted whole
    };
    for (const auto& c : cases) {
        FakeClock clock;
        clock.monotonicMs = c.startMs;
        BoundaryPump pump(clock);
        common::WaitSeconds(c.n, clock, pump);
        EXPECT_EQ(clock.monotonicMs - c.startMs, c.waitedMs) << c.startMs << " " << c.n;
        EXPECT_EQ(pump.calls > 0, c.waitedMs > 0);
    }
}

TEST(WaitSecondsTest, KeepsProcessingEventsWhileWaiting) {
    FakeClock clock;
    clock.monotonicMs = 10'000;
    FakeEventPump pump(clock, 100);
    common::WaitSeconds(2, clock, pump);
    EXPECT_EQ(clock.monotonicMs, 12'000);
    EXPECT_EQ(pump.calls, 20);
}

}  // namespace
}  // namespace tavlen::common

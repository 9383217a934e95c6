#include "common/remote_sql/server_clock.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/remote_sql/server_date.h"
#include "common/remote_sql/server_sql_setup.h"
#include "support/fake_ui.h"
#include "support/standin.h"

namespace tavlen {
namespace {

using testing::FakeClock;
using testing::StandinServer;
using Reading = common::ServerClock::Reading;
using Steady = std::chrono::steady_clock;

constexpr const char* kDatabaseGateway = "lmnet/tvsoftmdb/remotesql1.asp";

class ServerClockTest : public ::testing::Test {
  protected:
    ServerClockTest() {
        common::EditionProfile e;
        e.MainServerUrl = server.baseUrl();
        common::remote::ConfigureServerSql(serverSql, e);
    }

    // The stand-in answers `text` as its clock; one synchronous reading of it.
    Reading Read(const std::string& text) {
        EXPECT_TRUE(server.SetClockText(text).ok());
        const Status read = serverClock.ReadNow();
        EXPECT_EQ(read.ok(), serverClock.LastReading() == Reading::Taken) << read.error();
        return serverClock.LastReading();
    }
    std::string Estimate() const { return common::GetServerDate(serverClock); }

    // Ticks (real time passing, the fake clock standing) until the reading under way is done.
    void TickUntilDone() {
        const auto deadline = Steady::now() + std::chrono::seconds(10);
        serverClock.tick();
        while (serverClock.Pending() && Steady::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            serverClock.tick();
        }
        ASSERT_FALSE(serverClock.Pending());
    }

    StandinServer server;
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{
        waiter, platform::net::HttpOptions{.connectTimeout = std::chrono::milliseconds(2000),
                                           .totalTimeout = std::chrono::milliseconds(3000)}};
    FakeClock clock;
    common::classSql serverSql{http, clock};
    common::ServerClock serverClock{serverSql, clock};
};

TEST_F(ServerClockTest, AnswersFromTheOffsetWithoutAskingTheServer) {
    EXPECT_EQ(Estimate(), "");  // no reading yet: no time
    ASSERT_EQ(Read("2026-12-17 10:00:00"), Reading::Taken);
    EXPECT_EQ(Estimate(), "2026-12-17 10:00:00");

    ASSERT_TRUE(server.SetFailure(kDatabaseGateway, StandinServer::Failure::Refuse).ok());
    clock.Advance(90'999);
    EXPECT_EQ(Estimate(), "2026-12-17 10:01:30");
    clock.Advance(1);
    EXPECT_EQ(Estimate(), "2026-12-17 10:01:31");
}

TEST_F(ServerClockTest, ReadsTheCommonServerForms) {
    const std::pair<const char*, const char*> cases[] = {
        {"2026-12-17 21:46:49", "2026-12-17 21:46:49"},
        {"2026/12/17 21:46:49", "2026-12-17 21:46:49"},
        {"2026-12-17 21:46", "2026-12-17 21:46:00"},
        {"12/17/2026 9:46:49 PM", "2026-12-17 21:46:49"},
        {"12/17/2026 9:46 AM", "2026-12-17 09:46:00"},
    };
    for (const auto& [text, iso] : cases) {
        common::ServerClock fresh(serverSql, clock);
        ASSERT_TRUE(server.SetClockText(text).ok());
        EXPECT_TRUE(fresh.ReadNow().ok()) << text;
        EXPECT_EQ(common::GetServerDate(fresh), iso) << text;
    }
}

TEST_F(ServerClockTest, UnreadableAndEarlyRepliesKeepTheLastOffset) {
    ASSERT_EQ(Read("2026-12-17 10:00:00"), Reading::Taken);
    const std::pair<const char*, Reading> cases[] = {
        {"1900-01-01 00:00:00", Reading::TooEarly},
        {"1999-12-31 23:59:59", Reading::TooEarly},
        {"17.12.2026 10:00", Reading::Unreadable},
        {"not a date", Reading::Unreadable},
        {"", Reading::Failed},
    };
    for (const auto& [text, reading] : cases) {
        EXPECT_EQ(Read(text), reading) << text;
        EXPECT_EQ(Estimate(), "2026-12-17 10:00:00") << text;
    }
    common::ServerClock fresh(serverSql, clock);
    ASSERT_TRUE(server.SetClockText("2000-01-01 00:00:00").ok());
    EXPECT_TRUE(fresh.ReadNow().ok());
}

TEST_F(ServerClockTest, AMoveBackIsTakenOnlyWhenTheNextReadingAgrees) {
    ASSERT_EQ(Read("2026-12-17 10:00:00"), Reading::Taken);
    // Small steps back and any step forward are taken at once.
    EXPECT_EQ(Read("2026-12-17 09:59:30"), Reading::Taken);
    EXPECT_EQ(Read("2026-12-17 11:00:00"), Reading::Taken);
    EXPECT_EQ(Estimate(), "2026-12-17 11:00:00");

    // A single reply an hour back is not taken; the next normal one clears it.
    EXPECT_EQ(Read("2026-12-17 10:00:00"), Reading::HeldBack);
    EXPECT_EQ(Estimate(), "2026-12-17 11:00:00");
    EXPECT_EQ(Read("2026-12-17 11:00:01"), Reading::Taken);
    EXPECT_EQ(Read("2026-12-17 10:00:00"), Reading::HeldBack);
    EXPECT_EQ(Estimate(), "2026-12-17 11:00:01");

    // Two back that disagree: neither is taken. Two that agree: the clock follows.
    EXPECT_EQ(Read("2026-12-17 10:30:00"), Reading::HeldBack);
    clock.Advance(2000);
    EXPECT_EQ(Read("2026-12-17 10:30:03"), Reading::Taken);
    EXPECT_EQ(Estimate(), "2026-12-17 10:30:03");
}

TEST_F(ServerClockTest, TheBackgroundReadingNeverWaits) {
    ASSERT_EQ(Read("2026-12-17 10:00:00"), Reading::Taken);
    serverClock.SetRefreshInterval(std::chrono::seconds(60));

    // A server that answers after 300 ms: the tick only starts the reading and returns.
    ASSERT_TRUE(server.SetClockText("2026-12-17 10:05:00").ok());
    ASSERT_TRUE(server.SetFailure(kDatabaseGateway, StandinServer::Failure::Delay, 300).ok());
    clock.Advance(60'000);
    auto started = Steady::now();
    serverClock.tick();
    EXPECT_LT(Steady::now() - started, std::chrono::milliseconds(100));
    EXPECT_TRUE(serverClock.Pending());
    EXPECT_EQ(Estimate(), "2026-12-17 10:01:00");
    ASSERT_NO_FATAL_FAILURE(TickUntilDone());
    EXPECT_EQ(serverClock.LastReading(), Reading::Taken);
    EXPECT_EQ(Estimate(), "2026-12-17 10:05:00");

    // The next reading waits for the refresh interval.
    ASSERT_TRUE(server.SetClockText("2026-12-17 10:06:00").ok());
    clock.Advance(59'000);
    serverClock.tick();
    EXPECT_FALSE(serverClock.Pending());
    clock.Advance(1000);
    serverClock.tick();
    EXPECT_TRUE(serverClock.Pending());
    ASSERT_NO_FATAL_FAILURE(TickUntilDone());

    // A stalled server: the tick and the answer stay immediate, and the reading under way is
    // dropped without waiting when the clock goes.
    ASSERT_TRUE(server.SetFailure(kDatabaseGateway, StandinServer::Failure::Stall, 30).ok());
    clock.Advance(60'000);
    started = Steady::now();
    {
        common::ServerClock stalled(serverSql, clock);
        stalled.tick();
        EXPECT_TRUE(stalled.Pending());
        EXPECT_EQ(common::GetServerDate(stalled), "");
        serverClock.tick();
        EXPECT_TRUE(serverClock.Pending());
        EXPECT_EQ(Estimate(), "2026-12-17 10:07:00");
    }
    EXPECT_LT(Steady::now() - started, std::chrono::milliseconds(500));
}

// The monotonic clock stands still while the machine sleeps: when the wall clock moved on
// without it, the next tick reads the server again instead of waiting for the refresh.
TEST_F(ServerClockTest, AfterASleepTheServerIsReadAgainAtOnce) {
    ASSERT_EQ(Read("2026-12-17 10:00:00"), Reading::Taken);
    serverClock.tick();  // the first tick reads at once
    ASSERT_NO_FATAL_FAILURE(TickUntilDone());
    clock.Advance(1000);
    serverClock.tick();
    EXPECT_FALSE(serverClock.Pending());

    clock.now += std::chrono::hours(1);  // asleep for an hour
    ASSERT_TRUE(server.SetClockText("2026-12-17 11:00:01").ok());
    serverClock.tick();
    EXPECT_TRUE(serverClock.Pending());
    ASSERT_NO_FATAL_FAILURE(TickUntilDone());
    EXPECT_EQ(Estimate(), "2026-12-17 11:00:01");
}

}  // namespace
}  // namespace tavlen

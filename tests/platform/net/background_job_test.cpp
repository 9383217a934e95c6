/*
 * Tests work that runs beside the caller, and the Waiter through which blocking requests pass. A
 * job is started with a function that receives a stop flag; the caller polls Finished() until it
 * reports the end. The last test joins the two parts by handing the job's stop flag to an
 * HttpClient as its cancel option.
 */
#include "platform/net/background_job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/net/http_client.h"
#include "support/standin.h"

namespace tavlen::platform::net {
namespace {

using Ms = std::chrono::milliseconds;
using testing::StandinServer;

// Waits (bounded) for the job's end; true when Finished() said so.
bool WaitFinished(BackgroundJob& job) {
    // At most 500 rounds of 10 ms, about 5 seconds, so a job that never ends fails the test
    // instead of hanging it.
    for (int i = 0; i < 500; ++i) {
        if (job.Finished()) return true;
        std::this_thread::sleep_for(Ms(10));
    }
    return false;
}

// Counts the waits that requests go through.
class CountingWaiter : public Waiter {
  public:
    void Wait(const std::function<void()>& job) override {
        ++waits;
        job();
    }
    int waits = 0;
};

TEST(HttpClientWaiter, EveryGetGoesThroughTheWaiterWithItsNote) {
    StandinServer server;
    CountingWaiter waiter;
    HttpClient http{waiter};
    {
        // The note lasts as long as this object; leaving the block clears it, which the check
        // after the block relies on.
        WaitNote note(waiter, "checking");
        EXPECT_EQ(waiter.note(), "checking");
        auto r = http.Get(server.scriptBaseUrl() + "lmnet/netyz.asp");
        ASSERT_TRUE(r.ok()) << r.error();
        EXPECT_EQ(r->body, "tvnet-ready");
    }
    EXPECT_EQ(waiter.note(), "");
    EXPECT_EQ(waiter.waits, 1);
    // A refused address fails before any wait.
    EXPECT_FALSE(http.Get("file:///etc/passwd").ok());
    EXPECT_EQ(waiter.waits, 1);
}

TEST(BackgroundJob, RunsBesideTheCallerAndReportsItsEndOnce) {
    BackgroundJob job;
    EXPECT_FALSE(job.Running());
    EXPECT_FALSE(job.Finished());
    // The job's thread writes this plain variable without a lock, so the test reads it only after
    // Finished() has reported the end.
    std::optional<int> result;
    job.Start([&result](const std::atomic<bool>&) {
        std::this_thread::sleep_for(Ms(50));
        result = 7;
    });
    EXPECT_TRUE(job.Running());
    EXPECT_FALSE(job.Finished());  // still sleeping
    ASSERT_TRUE(WaitFinished(job));
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(job.Running());
    EXPECT_FALSE(job.Finished());  // taken once

    // It can be started again.
    job.Start([&result](const std::atomic<bool>&) { result = 8; });
    ASSERT_TRUE(WaitFinished(job));
    EXPECT_EQ(result, 8);
}

TEST(BackgroundJob, DestroyingItStopsARequestToAStalledServerAtOnce) {
    StandinServer server;
    ASSERT_TRUE(server.SetFailure("lmnet/netyz.asp", StandinServer::Failure::Stall, 30).ok());
    std::optional<Result<HttpResponse>> reply;
    const auto start = std::chrono::steady_clock::now();
    {
        BackgroundJob job;
        // The address is built on the calling thread and stored in the job, while reply is held by
        // reference and so has to be declared outside the block that destroys the job.
        job.Start([&reply, url = server.scriptBaseUrl() +
                                 "lmnet/netyz.asp"](const std::atomic<bool>& stop) {
            InlineWaiter waiter;
            HttpClient http{waiter, HttpOptions{.cancel = &stop}};  // 15 s without the stop
            reply = http.Get(url);
        });
        // Gives the request time to reach the stalled server, so that destruction interrupts a
        // request under way and not one yet to start.
        std::this_thread::sleep_for(Ms(200));
        EXPECT_TRUE(job.Running());
        EXPECT_FALSE(job.Finished());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // The reply is assigned only after Get returns, so finding it set shows that the destructor
    // waited for the job to end and did not abandon it.
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(reply->ok());
}

}  // namespace
}  // namespace tavlen::platform::net

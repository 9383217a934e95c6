/*
 * Checks a pipeline that is fed chunk by chunk and gives the results back in the order of the
 * pushes. Push hands in a chunk, Take returns the oldest result, and its argument says whether to
 * wait for it; pending counts what has been pushed and not yet taken. An exception in the work
 * waits for its chunk's turn in Take. Leaving the scope of the pipeline drops what is left and
 * joins the workers.
 */
#include "common/util/ordered_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tavlen {
namespace {

using namespace std::chrono_literals;
using Pipeline = common::OrderedPipeline<int, int>;

// Later chunks finish first: the earlier a chunk, the longer it sleeps.
void SleepByChunk(int n) {
    std::this_thread::sleep_for(std::chrono::microseconds(2000 / (1 + n)));
}

TEST(OrderedPipelineTest, ResultsComeBackInTheOrderTheChunksWentIn) {
    // Zero threads must work too, and 16 are more than the 10 chunks.
    for (const unsigned threads : {0u, 1u, 4u, 16u}) {
        Pipeline p(threads, [](int& n) {
            SleepByChunk(n);
            return n * 10;
        });
        // With nothing pushed even a waiting Take returns at once instead of blocking.
        EXPECT_EQ(p.Take(true), std::nullopt) << "nothing pushed";
        std::vector<int> taken;
        for (int n = 0; n < 10; ++n) {
            p.Push(n);
            // Taking what is done while pushing keeps the order too.
            if (n % 3 == 2) {
                while (auto r = p.Take(false)) taken.push_back(*r);
            }
        }
        while (auto r = p.Take(true)) taken.push_back(*r);
        EXPECT_EQ(taken, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90})) << threads;
        EXPECT_EQ(p.pending(), 0u);
    }
}

TEST(OrderedPipelineTest, SeveralThreadsWorkAtOnceAndOneThreadWorksOnTheCaller) {
    for (const unsigned threads : {1u, 4u}) {
        std::mutex m;
        std::set<std::thread::id> ids;
        std::atomic<int> inside = 0;
        std::atomic<int> most = 0;
        // The work uses the counters by reference, so they are declared before the pipeline and
        // outlive its workers.
        Pipeline p(threads, [&](int&) {
            {
                std::lock_guard lock(m);
                ids.insert(std::this_thread::get_id());
            }
            const int now = ++inside;
            int seen = most;
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            // Give the other threads a moment to come in.
            for (int i = 0; i < 100 && inside < static_cast<int>(threads); ++i)
                std::this_thread::sleep_for(1ms);
            --inside;
            return 0;
        });
        for (int n = 0; n < 16; ++n) p.Push(n);
        // A result of 0 still counts as a value; the loop ends when nothing is pending.
        while (p.Take(true)) {
        }
        if (threads == 1) {
            EXPECT_EQ(ids, std::set{std::this_thread::get_id()});
            EXPECT_EQ(most, 1);
        } else {
            EXPECT_FALSE(ids.contains(std::this_thread::get_id()));
            EXPECT_GT(most, 1);
            EXPECT_LE(most, static_cast<int>(threads));
        }
    }
}

TEST(OrderedPipelineTest, TakingWithoutWaitingGivesOnlyAChunkThatIsDone) {
    std::atomic<bool> release = false;
    // Two threads put the chunk on a worker, which leaves the caller free to set release later.
    Pipeline p(2, [&](int& n) {
        while (!release) std::this_thread::sleep_for(100us);
        return n;
    });
    p.Push(7);
    EXPECT_EQ(p.Take(false), std::nullopt);
    // A Take that came back empty leaves the chunk in its place.
    EXPECT_EQ(p.pending(), 1u);
    release = true;
    EXPECT_EQ(p.Take(true), 7);
    EXPECT_EQ(p.pending(), 0u);
}

TEST(OrderedPipelineTest, AFailedChunkThrowsAtItsTurnAndTheOthersGoOn) {
    for (const unsigned threads : {1u, 4u}) {
        Pipeline p(threads, [](int& n) {
            SleepByChunk(n);
            // Pushing all six chunks does not throw, even with one thread; the exception comes out
            // of the fourth Take.
            if (n == 3) throw std::runtime_error("chunk failed");
            return n;
        });
        for (int n = 0; n < 6; ++n) p.Push(n);
        std::vector<int> taken;
        for (int n = 0; n < 3; ++n) taken.push_back(p.Take(true).value());
        // The throw uses up the turn of chunk 3, so the next Take gives 4.
        EXPECT_THROW(p.Take(true), std::runtime_error) << threads;
        while (auto r = p.Take(true)) taken.push_back(*r);
        EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 4, 5})) << threads;
    }
}

TEST(OrderedPipelineTest, ChunksNotTakenAreDroppedAndTheWorkersJoined) {
    // Declared outside the inner block, so they can be read after the pipeline is destroyed.
    std::atomic<int> started = 0;
    std::atomic<int> running = 0;
    {
        Pipeline p(3, [&](int&) {
            ++started;
            ++running;
            std::this_thread::sleep_for(2ms);
            --running;
            return 0;
        });
        for (int n = 0; n < 100; ++n) p.Push(n);
        // One result is taken and 99 chunks are left to the destructor.
        EXPECT_EQ(p.Take(true), 0);
    }
    EXPECT_EQ(running, 0);
    // All 100 chunks at 2 ms on three workers would need about 67 ms. Fewer started means the
    // waiting ones were dropped, not worked off.
    EXPECT_LT(started, 100);
}

TEST(OrderedPipelineTest, WorkerThreadsStayWithinTheCap) {
    for (const unsigned cap : {0u, 1u, 2u, 8u}) {
        const unsigned n = common::WorkerThreads(cap);
        // A cap of 0 still gives one thread.
        EXPECT_GE(n, 1u) << cap;
        EXPECT_LE(n, std::max(1u, cap)) << cap;
    }
    EXPECT_EQ(common::WorkerThreads(1000), std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace
}  // namespace tavlen

/*
 * Checks the splitting of items into chunks that may run on several threads while their results
 * are handed to a take callback in order. The work callback gets a half-open range of items and
 * returns a result; take receives that result and returns whether to go on. Sleeps make early
 * chunks slow, so that results would arrive out of order if nothing held them back. Stops and
 * exceptions are checked for three things: what was taken, how much was started, and that nothing
 * still runs after the return.
 */
#include "common/util/ordered_chunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace tavlen {
namespace {

using common::ChunkPlan;
using Range = std::pair<size_t, size_t>;
using namespace std::chrono_literals;

// Later chunks finish first: the earlier a chunk, the longer it sleeps.
void SleepByChunk(size_t begin) {
    // Chunk 0 sleeps 2000 microseconds, one beginning at item 3 sleeps 500.
    std::this_thread::sleep_for(std::chrono::microseconds(2000 / (1 + begin)));
}

TEST(OrderedChunksTest, EveryItemIsCoveredOnceAndChunksAreTakenInOrder) {
    // Ten items by 3 give three full chunks and a last one of a single item, 9 to 10. No items
    // give no chunk.
    struct Case {
        ChunkPlan plan;
        std::vector<Range> chunks;
    };
    for (const Case& c : std::vector<Case>{
             {{0, 4, 4}, {}},
             {{1, 4, 4}, {{0, 1}}},
             {{4, 4, 4}, {{0, 4}}},
             {{10, 3, 4}, {{0, 3}, {3, 6}, {6, 9}, {9, 10}}},
             {{10, 3, 1}, {{0, 3}, {3, 6}, {6, 9}, {9, 10}}},
             {{5, 0, 2}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},  // size 0 counts as 1
             {{7, 2, 16}, {{0, 2}, {2, 4}, {4, 6}, {6, 7}}},         // more threads than chunks
         }) {
        std::vector<Range> taken;
        common::RunOrderedChunks(
            c.plan,
            [](size_t begin, size_t end) {
                SleepByChunk(begin);
                return Range{begin, end};
            },
            [&](Range r) {
                // The vector has no lock, so calls of take must not overlap.
                taken.push_back(r);
                return true;
            });
        EXPECT_EQ(taken, c.chunks) << c.plan.items << " items by " << c.plan.chunkSize;
    }
}

TEST(OrderedChunksTest, SeveralThreadsRunChunksAtOnceAndOneThreadRunsOnTheCaller) {
    // With 1 the work must run on the calling thread, with 4 on other threads alone.
    for (const unsigned threads : {1u, 4u}) {
        std::mutex m;
        std::set<std::thread::id> ids;
        std::atomic<int> inside = 0;
        std::atomic<int> most = 0;
        common::RunOrderedChunks(
            {16, 1, threads},
            [&](size_t, size_t) {
                {
                    // Chunks may insert at the same time, and a set does not allow that without a
                    // lock.
                    std::lock_guard lock(m);
                    ids.insert(std::this_thread::get_id());
                }
                const int now = ++inside;
                int seen = most;
                // Raises most to now if it is higher. A failed exchange loads the current value
                // into seen, so the loop ends once another thread has stored as much or more.
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                // Give the other threads a moment to come in.
                for (int i = 0; i < 100 && inside < static_cast<int>(threads); ++i)
                    std::this_thread::sleep_for(1ms);
                --inside;
                return 0;
            },
            [](int) { return true; });
        if (threads == 1) {
            EXPECT_EQ(ids, std::set{std::this_thread::get_id()});
            EXPECT_EQ(most, 1);
        } else {
            EXPECT_FALSE(ids.contains(std::this_thread::get_id()));
            // At least two chunks overlapped, and no more than there are threads.
            EXPECT_GT(most, 1);
            EXPECT_LE(most, static_cast<int>(threads));
        }
    }
}

// What one run saw: the chunks started and taken, and chunks still running when it returned.
struct Trace {
    // Both counters are atomic because chunks raise them from several threads; taken has no lock
    // and relies on take calls coming one at a time.
    std::atomic<int> started = 0;
    std::atomic<int> running = 0;
    std::vector<size_t> taken;

    // The work of a chunk: counted while it runs.
    size_t Run(size_t begin) {
        ++started;
        ++running;
        SleepByChunk(begin);
        --running;
        return begin;
    }
    // Records the chunk and asks for more; a test that wants to stop adds its own condition.
    bool Take(size_t begin) {
        taken.push_back(begin);
        return true;
    }
};

// Take comes before the comparison, so chunk 4 is recorded and then ends the run.
TEST(OrderedChunksTest, AStopStartsNothingMoreAndJoinsTheRunningChunks) {
    for (const unsigned threads : {1u, 3u}) {
        Trace t;
        common::RunOrderedChunks(
            {100, 1, threads}, [&](size_t begin, size_t) { return t.Run(begin); },
            [&](size_t begin) { return t.Take(begin) && begin < 4; });  // stops after chunk 4
        EXPECT_EQ(t.taken, (std::vector<size_t>{0, 1, 2, 3, 4})) << threads;
        // Zero shows that the call waited for the chunks under way. Without that they would go on
        // using t after it is gone.
        EXPECT_EQ(t.running, 0) << threads;
        // Nothing started more than 2 * threads chunks beyond chunk 4.
        EXPECT_LE(t.started, static_cast<int>(threads == 1 ? 5 : 5 + 2 * threads)) << threads;
    }
}

TEST(OrderedChunksTest, AnExceptionInAChunkReachesTheCallerAtItsTurn) {
    for (const unsigned threads : {1u, 4u}) {
        Trace t;
        EXPECT_THROW(common::RunOrderedChunks(
                         {40, 2, threads},
                         [&](size_t begin, size_t) {
                             // Chunks hold 2 items, so 6 begins the fourth one. The throw comes
                             // before Run, so this chunk does not touch the counters.
                             if (begin == 6) throw std::runtime_error("chunk failed");
                             return t.Run(begin);
                         },
                         [&](size_t begin) { return t.Take(begin); }),
                     std::runtime_error)
            << threads;
        // The chunks before the failed one were taken, none after it.
        EXPECT_EQ(t.taken, (std::vector<size_t>{0, 2, 4})) << threads;
        EXPECT_EQ(t.running, 0) << threads;
        EXPECT_LE(t.started, static_cast<int>(threads == 1 ? 4 : 4 + 2 * threads)) << threads;
    }
    // An exception of take ends the run the same way.
    Trace t;
    EXPECT_THROW(common::RunOrderedChunks(
                     {40, 1, 4}, [&](size_t begin, size_t) { return t.Run(begin); },
                     [&](size_t begin) -> bool {
                         // Thrown before Take records the chunk, so 0 and 1 are all that is left
                         // in taken.
                         if (begin == 2) throw std::logic_error("take failed");
                         return t.Take(begin);
                     }),
                 std::logic_error);
    EXPECT_EQ(t.taken, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(t.running, 0);
}

TEST(OrderedChunksTest, WorkerThreadsStayWithinTheCap) {
    for (const unsigned cap : {0u, 1u, 2u, 8u}) {
        const unsigned n = common::WorkerThreads(cap);
        // A cap of 0 still gives one thread.
        EXPECT_GE(n, 1u) << cap;
        EXPECT_LE(n, std::max(1u, cap)) << cap;
    }
    // hardware_concurrency may return 0 when the number is not known, hence the lower bound of 1.
    EXPECT_EQ(common::WorkerThreads(1000), std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace
}  // namespace tavlen

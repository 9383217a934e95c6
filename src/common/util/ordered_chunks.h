#pragma once
// Work over a range of items in consecutive chunks, run on several threads while the results are
// taken one chunk after another, in order, on the calling thread.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace tavlen::common {

// The threads worth running at once: the hardware's, at most `cap`, at least 1.
unsigned WorkerThreads(unsigned cap = 8);

struct ChunkPlan {
    std::size_t items = 0;      // the range is [0, items)
    std::size_t chunkSize = 1;  // items per chunk (0 counts as 1)
    unsigned threads = 1;       // threads to run chunks on; 1 runs every chunk on the caller's
};

// Runs work(begin, end) for the chunks [begin, end) of the plan and hands each chunk's result to
// take(result) on the calling thread, in chunk order. The threads start no chunk more than
// 2 * threads beyond the one last taken. take returns false to stop: no later chunk is started, and
// those running are finished and dropped. An exception thrown by work reaches the caller at its
// chunk's turn; one thrown by take or by starting a thread ends the run the same way. Every
// thread has ended when the call returns or throws.
template <class Work, class Take>
void RunOrderedChunks(const ChunkPlan& plan, Work&& work, Take&& take) {
    using Chunk = std::invoke_result_t<Work&, std::size_t, std::size_t>;
    static_assert(!std::is_void_v<Chunk>, "a chunk's work returns what take is given");
    const std::size_t size = std::max<std::size_t>(1, plan.chunkSize);
    const std::size_t chunks = (plan.items + size - 1) / size;
    const auto begin = [&](std::size_t c) { return c * size; };
    const auto end = [&](std::size_t c) { return std::min(plan.items, (c + 1) * size); };
    const std::size_t threads = std::min<std::size_t>(plan.threads, chunks);
    if (threads <= 1) {
        for (std::size_t c = 0; c < chunks; ++c)
            if (!take(work(begin(c), end(c)))) return;
        return;
    }

    struct Slot {
        bool done = false;
        std::optional<Chunk> result;
        std::exception_ptr error;
    };
    std::vector<Slot> slots(chunks);
    std::mutex m;
    std::condition_variable changed;
    std::size_t next = 0;  // the next chunk to start
    std::size_t turn = 0;  // the chunk the caller takes next
    bool stopping = false;
    const std::size_t ahead = 2 * threads;

    const auto run = [&] {
        for (;;) {
            std::size_t c = 0;
            {
                std::unique_lock lock(m);
                changed.wait(lock,
                             [&] { return stopping || next >= chunks || next < turn + ahead; });
                if (stopping || next >= chunks) return;
                c = next++;
            }
            Slot s;
            s.done = true;
            try {
                s.result.emplace(work(begin(c), end(c)));
            } catch (...) {
                s.error = std::current_exception();
            }
            {
                std::lock_guard lock(m);
                slots[c] = std::move(s);
            }
            changed.notify_all();
        }
    };

    std::vector<std::jthread> pool;
    // Declared after the pool, so that the workers are told to stop before they are joined.
    struct Stop {
        std::mutex& m;
        std::condition_variable& changed;
        bool& stopping;
        ~Stop() {
            {
                std::lock_guard lock(m);
                stopping = true;
            }
            changed.notify_all();
        }
    } stop{m, changed, stopping};
    pool.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(run);

    for (std::size_t c = 0; c < chunks; ++c) {
        Slot s;
        {
            std::unique_lock lock(m);
            changed.wait(lock, [&] { return slots[c].done; });
            s = std::move(slots[c]);
            turn = c + 1;
        }
        changed.notify_all();
        if (s.error) std::rethrow_exception(s.error);
        if (!take(std::move(*s.result))) return;
    }
}

}  // namespace tavlen::common

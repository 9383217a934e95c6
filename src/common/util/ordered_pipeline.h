#pragma once
// Chunks of work handed in one after another by the calling thread, done on worker threads, and
// their results taken back on the calling thread in the order the chunks were handed in: the
// caller can go on producing chunks while the workers do the earlier ones.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace tavlen::common {

// The threads worth running at once: the hardware's, at most `cap`, at least 1.
unsigned WorkerThreads(unsigned cap = 8);

template <class In, class Out>
class OrderedPipeline {
  public:
    // `threads` workers run work; with one thread (or none) Push does the work at once on the
    // caller's thread.
    OrderedPipeline(unsigned threads, std::function<Out(In&)> work) : work_(std::move(work)) {
        if (threads <= 1) return;
        pool_.reserve(threads);
        try {
            for (unsigned t = 0; t < threads; ++t) pool_.emplace_back([this] { Serve(); });
        } catch (...) {
            Stop();
            throw;
        }
    }
    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;
    // Chunks not taken are dropped; chunks being worked on are finished first.
    ~OrderedPipeline() { Stop(); }

    void Push(In chunk) {
        if (pool_.empty()) {
            Slot s;
            Run(chunk, s);
            slots_.push_back(std::move(s));
            return;
        }
        {
            std::lock_guard lock(m_);
            waiting_.emplace_back(pushed_++, std::move(chunk));
            slots_.emplace_back();
        }
        queued_.notify_one();
    }

    // Chunks pushed and not yet taken.
    std::size_t pending() const {
        std::lock_guard lock(m_);
        return slots_.size();
    }

    // The result of the oldest chunk not yet taken: nullopt when none is pending, or when it is
    // not done and wait is false. A chunk whose work threw throws its exception here, once.
    std::optional<Out> Take(bool wait) {
        Slot s;
        {
            std::unique_lock lock(m_);
            if (slots_.empty()) return std::nullopt;
            if (!slots_.front().done) {
                if (!wait) return std::nullopt;
                done_.wait(lock, [&] { return slots_.front().done; });
            }
            s = std::move(slots_.front());
            slots_.pop_front();
            ++taken_;
        }
        if (s.error) std::rethrow_exception(s.error);
        return std::move(s.result);
    }

  private:
    struct Slot {
        bool done = false;
        std::optional<Out> result;
        std::exception_ptr error;
    };

    void Run(In& chunk, Slot& s) {
        try {
            s.result.emplace(work_(chunk));
        } catch (...) {
            s.error = std::current_exception();
        }
        s.done = true;
    }

    void Serve() {
        for (;;) {
            std::pair<std::size_t, In> job;
            {
                std::unique_lock lock(m_);
                queued_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
                if (stopping_) return;
                job = std::move(waiting_.front());
                waiting_.pop_front();
            }
            Slot s;
            Run(job.second, s);
            {
                // A chunk is taken only once done, so its slot is still there.
                std::lock_guard lock(m_);
                slots_[job.first - taken_] = std::move(s);
            }
            done_.notify_one();  // only the caller waits for a chunk to be done
        }
    }

    void Stop() {
        {
            std::lock_guard lock(m_);
            stopping_ = true;
        }
        queued_.notify_all();
        pool_.clear();  // joins
    }

    std::function<Out(In&)> work_;
    mutable std::mutex m_;
    std::condition_variable queued_;  // a chunk was pushed, or the workers are to stop
    std::condition_variable done_;    // a chunk is done
    std::deque<std::pair<std::size_t, In>> waiting_;  // pushed, not started: (number, chunk)
    std::deque<Slot> slots_;                          // pushed, not taken, in order
    std::size_t pushed_ = 0;
    std::size_t taken_ = 0;
    bool stopping_ = false;
    std::vector<std::jthread> pool_;  // last: joined before the rest goes
};

}  // namespace tavlen::common

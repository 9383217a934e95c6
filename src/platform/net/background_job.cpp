/*
 * Runs one job at a time on a thread, with stop_ going in and done_ coming back.
 */
#include "platform/net/background_job.h"

namespace tavlen::platform::net {

BackgroundJob::~BackgroundJob() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void BackgroundJob::Start(std::function<void(const std::atomic<bool>& stop)> job) {
    if (thread_.joinable()) thread_.join();  // a caller error; never two at once
    stop_ = false;
    done_ = false;
    thread_ = std::thread([this, job = std::move(job)] {
        job(stop_);
        done_.store(true, std::memory_order_release);
    });
}

bool BackgroundJob::Finished() {
    // Pairs with the release store in Start, so the job's writes are visible; once joined, later
    // calls give false.
    if (!thread_.joinable() || !done_.load(std::memory_order_acquire)) return false;
    thread_.join();
    return true;
}

}  // namespace tavlen::platform::net

#pragma once
// Background work of the windows (requests to the server) run on a thread of its own. The
// window thread starts it, looks at Running() on its ticks and, once Finished() has said so,
// reads what the job left behind. Destroying the object tells the job to stop and waits for it.
#include <atomic>
#include <functional>
#include <thread>

namespace tavlen::platform::net {

class BackgroundJob {
  public:
    BackgroundJob() = default;
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Starts job on its own thread; it must not be running. The job is given the flag that
    // turns true when it should stop (pass it to its requests as HttpOptions::cancel).
    void Start(std::function<void(const std::atomic<bool>& stop)> job);
    // Started, and its end not yet taken by Finished().
    bool Running() const { return thread_.joinable(); }
    // True once, on the first call after the job has ended; what the job wrote may then be
    // read on this thread.
    bool Finished();

  private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace tavlen::platform::net

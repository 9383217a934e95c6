#pragma once
// The wait for a blocking job that a click started (a request with its own timeouts). The
// windows' waiter keeps them painting meanwhile and says what they wait for; the plain waiter
// runs the job on the caller's thread.
#include <functional>
#include <string>
#include <utility>

namespace tavlen::platform::net {

class Waiter {
  public:
    virtual ~Waiter() = default;
    // Runs job and returns once it has ended. The job must end by itself (a request ends at
    // its timeout) and must not touch the windows: it may run on another thread.
    virtual void Wait(const std::function<void()>& job) = 0;

    // What the waits are for, as the window says it while they run ("" = only that it waits).
    const std::string& note() const { return note_; }

  private:
    friend class WaitNote;
    std::string note_;
};

// Names what the waits are for while it lives; the note before it comes back afterwards.
class WaitNote {
  public:
    WaitNote(Waiter& waiter, std::string note) : waiter_(waiter), before_(waiter.note_) {
        waiter_.note_ = std::move(note);
    }
    ~WaitNote() { waiter_.note_ = std::move(before_); }
    WaitNote(const WaitNote&) = delete;
    WaitNote& operator=(const WaitNote&) = delete;

  private:
    Waiter& waiter_;
    std::string before_;
};

// Runs the job where it is called: for tools, tests and work already off the window thread.
class InlineWaiter final : public Waiter {
  public:
    void Wait(const std::function<void()>& job) override { job(); }
};

}  // namespace tavlen::platform::net

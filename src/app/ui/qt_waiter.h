#pragma once
// The Waiter of the windows: the job runs on a worker thread while a local event loop keeps
// every window painting and its timers ticking, but takes no input from the user (no click or
// key reaches a window until the wait ends). A busy cursor shows meanwhile, and the waiter's
// note, when there is one, in a line at the foot of the active window.
#include <QObject>
#include <QString>

#include "platform/net/waiter.h"

namespace tavlen::app {

class QtWaiter : public QObject, public platform::net::Waiter {
    Q_OBJECT

  public:
    // The note shows once a wait has lasted this long, so quick replies do not flicker.
    static constexpr int kNoteDelayMs = 300;
    // The object name of the note's line, for tests.
    static constexpr const char* kNoteName = "WaitNote";

    void Wait(const std::function<void()>& job) override;
    // Waits under way (a timer may start one inside another).
    int waiting() const { return waiting_; }

  signals:
    // A wait begins: a window whose status text changed in the handler that waits redraws.
    void started();

  private:
    int waiting_ = 0;
};

}  // namespace tavlen::app

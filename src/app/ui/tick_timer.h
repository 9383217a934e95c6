#pragma once
// A core timer's Qt drive: a QTimer that calls the timer's tick() at its interval while
// started. Named after the timer it drives, so tests find it.
#include <QTimer>
#include <functional>

namespace tavlen::app {

class TickTimer {
  public:
    TickTimer(const char* name, int intervalMs, std::function<void()> tick) {
        timer_.setObjectName(name);
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [t = std::move(tick)] { t(); });
    }
    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }
    bool active() const { return timer_.isActive(); }
    QTimer& timer() { return timer_; }

  private:
    QTimer timer_;
};

}  // namespace tavlen::app

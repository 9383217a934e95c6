#pragma once
// Watches a window while something waits on the server: a 20-ms timer asks the window to
// repaint, and the gaps between the timer's ticks and between the window's paints are kept.
// A window that froze shows a long gap.
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace tavlen::testing {

class WaitWatch : public QObject {
  public:
    // Measures while during() holds (always when none is given).
    explicit WaitWatch(QWidget& window, std::function<bool()> during = {})
        : window_(window), during_(std::move(during)) {
        clock_.start();
        window_.installEventFilter(this);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(20);
    }
    ~WaitWatch() override { window_.removeEventFilter(this); }

    int ticks() const { return ticks_; }
    int paints() const { return paints_; }
    qint64 maxTickGapMs() const { return maxTickGap_; }
    qint64 maxPaintGapMs() const { return maxPaintGap_; }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && Measuring()) Note(lastPaint_, paints_, maxPaintGap_);
        return false;
    }

  private:
    bool Measuring() const { return !during_ || during_(); }
    void Tick() {
        if (!Measuring()) {
            lastTick_ = lastPaint_ = -1;
            return;
        }
        Note(lastTick_, ticks_, maxTickGap_);
        window_.update();
    }
    void Note(qint64& last, int& count, qint64& maxGap) {
        const qint64 now = clock_.elapsed();
        if (last >= 0) maxGap = std::max(maxGap, now - last);
        last = now;
        ++count;
    }

    QWidget& window_;
    std::function<bool()> during_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastTick_ = -1;
    qint64 lastPaint_ = -1;
    int ticks_ = 0;
    int paints_ = 0;
    qint64 maxTickGap_ = 0;
    qint64 maxPaintGap_ = 0;
};

}  // namespace tavlen::testing

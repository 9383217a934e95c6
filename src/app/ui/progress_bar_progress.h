#pragma once
// online::SyncProgress on a QProgressBar: shown with its maximum, advanced, hidden.
#include <QPointer>
#include <QProgressBar>
#include <algorithm>
#include <functional>

#include "online/sync/sync_progress.h"

namespace tavlen::app {

class ProgressBarProgress : public online::SyncProgress {
  public:
    // shown: redraws the window around the bar when a download begins (its controls are
    // disabled while window events are processed between the rows).
    ProgressBarProgress(QProgressBar* bar, std::function<void()> shown)
        : bar_(bar), shown_(std::move(shown)) {}

    void Show(int max) override {
        if (shown_) shown_();
        if (!bar_) return;
        bar_->setRange(0, std::max(max, 0));
        bar_->setValue(0);
        bar_->show();
    }
    void SetValue(int n) override {
        if (bar_) bar_->setValue(n);
    }
    void Hide() override {
        if (bar_) bar_->hide();
    }

  private:
    QPointer<QProgressBar> bar_;
    std::function<void()> shown_;
};

}  // namespace tavlen::app

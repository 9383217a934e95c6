#pragma once
// online::SyncProgress on a QProgressBar: shown with its maximum, advanced, hidden.
#include <QPointer>
#include <QProgressBar>
#include <algorithm>

#include "online/sync/sync_progress.h"

namespace tavlen::app {

class ProgressBarProgress : public online::SyncProgress {
  public:
    explicit ProgressBarProgress(QProgressBar* bar) : bar_(bar) {}

    void Show(int max) override {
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
};

}  // namespace tavlen::app

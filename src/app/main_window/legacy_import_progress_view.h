#pragma once
// The progress of the history import at the main window's load: the tip window (frmTip, as a
// progress window) with what is being imported, and the main window's bar (ProgressBar1).
#include <QPointer>
#include <QProgressBar>
#include <functional>
#include <memory>

#include "app/notices/notice_window.h"
#include "online/notices/frm_tip.h"
#include "papers/legacy_import.h"

namespace tavlen::app {

class LegacyImportProgressView : public papers::LegacyImportProgress {
  public:
    // bar: the main window's ProgressBar1 (nullptr: no bar is shown).
    LegacyImportProgressView(QString appPath, std::function<QProgressBar*()> bar);
    ~LegacyImportProgressView() override;

    void ShowTip(const std::string& html) override;
    void SetBar(int maximum, int value) override;
    void Hide() override;

  private:
    QString appPath_;
    std::function<QProgressBar*()> bar_;
    online::frmTip tip_;
    std::unique_ptr<FrmTipView> tipView_;
};

}  // namespace tavlen::app

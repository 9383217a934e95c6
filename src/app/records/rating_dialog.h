#pragma once
// frmxjrd: the rating dialog, shown modally. It ticks what Frmxjrd loaded and hands every tick
// back to it (its own ticks included, which the controller's guards ignore).
#include <QDialog>

#include "shell/records/rating_controller.h"

class QRadioButton;

namespace tavlen::app {

class FrmxjrdDialog : public QDialog {
    Q_OBJECT
  public:
    explicit FrmxjrdDialog(papers::PapersContext& ctx, QWidget* parent = nullptr);

    // dqbs(n) and the ticks it chose; the caller then shows the dialog modally.
    void dqbs(int n);

  private:
    void Redraw();

    shell::Frmxjrd frm_;
    QRadioButton* stars_[shell::kStarButtons] = {};
    QRadioButton* essential_ = nullptr;
    QRadioButton* normal_ = nullptr;
};

}  // namespace tavlen::app

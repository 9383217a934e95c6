#pragma once
// frmxfsj: the practice-state chooser, shown modally by the practice-state composer. Its
// decisions are Frmxfsj's; this view forwards the clicks.
#include <QDialog>

#include "shell/choosers/practice_state_chooser_controller.h"

namespace tavlen::app {

class PracticeStateChooserDialog : public QDialog {
    Q_OBJECT
  public:
    PracticeStateChooserDialog(papers::PaperPanel& panel, const std::string& versionText,
                               QWidget* parent = nullptr);

    // Loads the chooser and shows it modally; the panel's practice state holds the choice
    // afterwards ("" = none).
    void Choose();

  private:
    shell::Frmxfsj frm_;
};

}  // namespace tavlen::app

#pragma once
// frmselect: the mode chooser, shown modally; the choice is Frmselect's.
#include <QDialog>

#include "shell/choosers/mode_chooser_controller.h"
#include "shell/paper_tree/study_windows.h"

namespace tavlen::app {

class ModeChooserDialog : public QDialog, public shell::ModeChooser {
    Q_OBJECT
  public:
    ModeChooserDialog(papers::TestSession& session, shell::UpdaterSwapParts swap,
                      QWidget* parent = nullptr);
    // Loads the chooser anew and shows it modally.
    papers::StudyMode Choose() override;

  private:
    papers::TestSession& session_;
    shell::Frmselect frm_;
};

}  // namespace tavlen::app

#pragma once
// frmctcz: the wrong-question redo dialog, shown modally by the main window's tab "错题重做".
// Its decisions are Frmctcz's; this view forwards the clicks and redraws.
#include <QDialog>

#include "shell/choosers/redo_chooser_controller.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace tavlen::app {

class RedoChooserDialog : public QDialog {
    Q_OBJECT
  public:
    RedoChooserDialog(papers::PapersContext& ctx, papers::PaperPanel& panel,
                      shell::PaperTreeController& tree, QWidget* parent = nullptr);

    // Loads the dialog for the main window's subject and shows it modally.
    void Open(const std::string& mainSubject);

  private:
    void Redraw();

    shell::Frmctcz frm_;
    QListWidget* combokm_ = nullptr;
    QListWidget* listlb_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QPushButton* command1_ = nullptr;
};

}  // namespace tavlen::app

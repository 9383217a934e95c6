#pragma once
// Frmts: the paper chooser of the exam windows, shown modally. Its decisions are
// PaperChooser's; this view shows the tree and forwards the clicks. A chapter chosen becomes
// the current paper and hides the window; PaperViewCurrent tells the caller whether one was.
#include <QDialog>
#include <functional>

#include "shell/choosers/paper_chooser_controller.h"

class QLabel;
class QTreeWidget;

namespace tavlen::app {

class PaperChooserDialog : public QDialog {
    Q_OBJECT
  public:
    // showPaperManagement: the main window's settings frame, for "试卷管理".
    PaperChooserDialog(papers::PapersContext& ctx, std::function<void()> showPaperManagement,
                       QWidget* parent = nullptr);

    // Loads the chooser and shows it modally; PaperViewCurrent is false afterwards when a new
    // paper is current.
    void Choose();

  private:
    void ShowTree();

    shell::PaperChooser chooser_;
    std::function<void()> showPaperManagement_;
    QTreeWidget* trv_ = nullptr;
    QLabel* hint_ = nullptr;  // RLabel1
};

}  // namespace tavlen::app

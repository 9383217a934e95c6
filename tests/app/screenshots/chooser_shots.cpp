/*
 * Shoots three choosers: the redo chooser, the practice-state chooser and the exam's question
 * chooser. Each opens as a modal dialog that holds up its caller, so a DialogShot is created first
 * and its timer does the saving and closing from inside the dialog's event loop. When the opening
 * call returns, shot() tells whether the picture was taken.
 */
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/choosers/question_chooser_dialog.h"
#include "app/main_window/main_window.h"
#include "app/main_window/main_window_assembly.h"
#include "app/screenshots/shooter.h"
#include "papers/test_run.h"

namespace tavlen::screenshots {
namespace {

// Shoots the modal dialog of that name once it shows and closes it without a choice; a message
// box on the way is answered with its first button.
class DialogShot {
  public:
    DialogShot(Shooter& s, const char* dialog, const char* shot)
        : s_(s), dialog_(QString::fromUtf8(dialog)), shot_(QString::fromUtf8(shot)) {
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start();
    }
    // The shot's name is cleared once saved, so an empty name means done.
    bool shot() const { return shot_.isEmpty(); }

  private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        // Settling and clicking can let the timer fire again; busy_ keeps a second tick from
        // handling the same dialog.
        if (!modal || busy_) return;
        busy_ = true;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* b = box->buttons().value(0)) b->click();
        } else if (modal->objectName() == dialog_ && !shot_.isEmpty()) {
            s_.Settle(500);
            s_.Save(*modal, shot_);
            shot_.clear();
            // Rejecting ends the modal loop and lets the opening call return without a choice.
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        }
        busy_ = false;
    }

    Shooter& s_;
    QString dialog_;
    QString shot_;
    QTimer timer_;
    bool busy_ = false;
};

}  // namespace

void ChooserShots(Shooter& s) {
    app::MainWindowAssembly* w = s.root().mainWindow();
    if (w == nullptr) return s.Fail("no main window");
    w->view().show();
    {
        DialogShot redo(s, "frmctcz", "chooser_redo");
        w->frm().tabcmd_Click(1);
        if (!redo.shot()) s.Fail("the redo chooser did not show");
    }
    std::string root;
    // The key is found by the node's text; with several matches the last one counts.
    for (const auto& node : w->tree().tree().nodes().nodes())
        if (node.text == "细分试卷") root = node.key;
    if (root.empty()) return s.Fail("no practice-state root in the tree");
    DialogShot state(s, "frmxfsj", "chooser_practice_state");
    w->tree().trv_Click(root);
    if (!state.shot()) s.Fail("the practice-state chooser did not show");
    w->view().Redraw();

    // frmbj, the simulated exam's question chooser, over the current paper with question 1
    // marked.
    auto& core = s.root().core();
    // With no current paper the exam chooser is skipped without counting as a failure.
    if (core.session().paperKey.empty()) return;
    (void)papers::ZjsjUpdateBj(core.context(), 1);
    app::QuestionChooserDialog frmbj(core.context(), core.display(), core.codec(), &w->view(),
                                     shell::ChooserKind::Exam);
    frmbj.ShowRemaining(QStringLiteral("1小时59分12秒"));
    DialogShot exam(s, "frmbj", "chooser_exam_question");
    frmbj.Open();
    if (!exam.shot()) s.Fail("the exam question chooser did not show");
}

}  // namespace tavlen::screenshots

/*
 * Keeps one exam window across launches and decides when it may be destroyed. Show makes or reuses
 * it and blocks while it is modal; showing_ marks that time, when the window must survive because
 * its own call is still running. The clock and the time limit reach the chooser through frmbj_,
 * which is set while that dialog is open.
 */
#include "app/main_window/sim_exam_launcher.h"

#include "app/choosers/question_chooser_dialog.h"

namespace tavlen::app {

SimExamLauncher::~SimExamLauncher() = default;

void SimExamLauncher::Show() {
    if (showing_) return;
    if (!window_) window_ = std::make_unique<SimExamWindow>(core_, services_, parent_());
    showing_ = true;
    window_->Show();
    showing_ = false;
    // A window that was merely hidden is still loaded and stays for the next launch.
    if (!window_->loaded()) window_.reset();
}

bool SimExamLauncher::Active() const {
    return window_ && window_->isActiveWindow();
}

void SimExamLauncher::UnloadForTimeLimit() {
    if (frmbj_) frmbj_->reject();
    if (!window_) return;
    window_->UnloadForTimeLimit();
    // A hidden window goes at once; a shown one once its modal showing has returned.
    if (!showing_) window_.reset();
}

void SimExamLauncher::ClockTicked(const papers::TestSession& session) {
    if (window_ && window_->loaded()) window_->ClockTicked();
    if (frmbj_ && session.examChooserOpen) frmbj_->ShowRemaining(Remaining());
}

QString SimExamLauncher::Remaining() const {
    // djs(limit) counted from the exam window's start (labkksj).
    if (!window_) return {};
    return QString::fromStdString(window_->controller().common().RemainingText());
}

void SimExamLauncher::OpenQuestionChooser() {
    QuestionChooserDialog dialog(core_.context(), core_.display(), core_.codec(), window_.get(),
                                 shell::ChooserKind::Exam);
    // The dialog lives on this stack frame, so the pointer must be cleared as soon as Open
    // returns.
    frmbj_ = &dialog;
    dialog.ShowRemaining(Remaining());
    dialog.Open();
    frmbj_ = nullptr;
}

}  // namespace tavlen::app

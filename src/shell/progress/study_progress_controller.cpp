/*
 * Runs the progress window in two stages: Form_Load shows an empty page and arms the timer, then
 * the first tick or a page button computes a report through xxjd. The computation is synchronous,
 * so the bar moves only through the redraw callback called from inside it. A failure hides the bar
 * and leaves the previous report and page in place.
 */
#include "shell/progress/study_progress_controller.h"

namespace tavlen::shell {
namespace {

std::string Caption(const std::string& subject) {
    return "Tavlen系统学习进度[" + subject + "]";
}

}  // namespace

StudyProgressWindow::StudyProgressWindow(platform::db::Database& bank, common::BankMemo& bankMemo,
                                         platform::db::Database& work, std::string appPath,
                                         std::vector<std::string> subjects, std::string subject)
    : bank_(bank),
      bankMemo_(bankMemo),
      work_(work),
      appPath_(std::move(appPath)),
      subjects_(std::move(subjects)),
      subject_(std::move(subject)) {}

void StudyProgressWindow::Form_Load() {
    report_ = {};
    state_.caption = Caption(subject_);
    state_.page = StudyProgressPage(appPath_, subjects_, report_, kEmptyRows);
    state_.timerOn = true;
}

Status StudyProgressWindow::Timer1_Timer() {
    if (!state_.timerOn) return Status::Ok();
    // Cleared before the work starts, so a further tick does nothing, even one arriving during a
    // redraw.
    state_.timerOn = false;
    return xxjd(-1);
}

Status StudyProgressWindow::kmjd(int i) {
    // A negative i must stop here, because xxjd reads it as the window's own subject.
    if (i < 0 || static_cast<std::size_t>(i) >= subjects_.size()) return Status::Ok();
    // A subject chosen before the first tick is not replaced by the main window's.
    state_.timerOn = false;
    state_.caption = Caption(subjects_[static_cast<std::size_t>(i)]);
    return xxjd(i);
}

Status StudyProgressWindow::xxjd(int i) {
    const std::string subject = i < 0 ? subject_ : subjects_[static_cast<std::size_t>(i)];
    const auto shown = [this] {
        if (redraw_) redraw_();
    };
    state_.progressVisible = true;
    // The maximum stays 0 until the computation reports a total, which it does not do for a
    // subject without questions.
    state_.progressMax = 0;
    state_.progressValue = 0;
    shown();
    auto report = ComputeStudyProgress(bank_, bankMemo_, work_, subject,
                                       [&](std::int64_t counted, std::int64_t questions) {
                                           state_.progressMax = questions;
                                           state_.progressValue = counted;
                                           shown();
                                       });
    // Hidden before the result is examined, so the bar goes away on failure too.
    state_.progressVisible = false;
    shown();
    if (!report) return Error{report.error()};
    report_ = std::move(report).value();
    state_.page = StudyProgressPage(appPath_, subjects_, report_);
    return Status::Ok();
}

}  // namespace tavlen::shell

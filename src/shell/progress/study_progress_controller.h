#pragma once
// frmxxjd without Qt: shows an empty report at once, computes the report of the main window's
// subject at the first timer tick, and recomputes it for the subject a page button names.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/result.h"
#include "shell/progress/study_progress.h"

namespace tavlen::shell {

struct StudyProgressWindowState {
    std::string caption = "Tavlen系统学习进度";
    std::string page;  // the page of brwjd
    bool timerOn = false;
    // ProgressBar1: shown while a report is computed.
    bool progressVisible = false;
    std::int64_t progressMax = 0;
    std::int64_t progressValue = 0;
};

class StudyProgressWindow {
  public:
    static constexpr int kEmptyRows = 15;

    // subjects: the main window's subject list; subject: the one it shows.
    StudyProgressWindow(platform::db::Database& bank, common::BankMemo& bankMemo,
                        platform::db::Database& work, std::string appPath,
                        std::vector<std::string> subjects, std::string subject);

    void Form_Load();
    // The one-shot timer: computes the report of the main window's subject.
    Status Timer1_Timer();
    // The page command ct.kmjd(i): the report of subject i of the list; an i outside the list
    // is ignored.
    Status kmjd(int i);

    // Called whenever the progress of a computation changes, while it runs: the view draws the
    // bar then and there (the computation holds the window thread).
    void OnProgress(std::function<void()> redraw) { redraw_ = std::move(redraw); }

    const StudyProgressWindowState& state() const { return state_; }
    const StudyProgressReport& report() const { return report_; }

  private:
    Status xxjd(int i);

    platform::db::Database& bank_;
    common::BankMemo& bankMemo_;
    platform::db::Database& work_;
    std::string appPath_;
    std::vector<std::string> subjects_;
    std::string subject_;
    StudyProgressWindowState state_;
    StudyProgressReport report_;
    std::function<void()> redraw_;
};

}  // namespace tavlen::shell

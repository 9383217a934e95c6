#pragma once
// The main window's simulated exam: the window is made at its first launch, kept while
// "返回题库测试" only hides it, shown again by the next launch, and destroyed once it is
// unloaded, so that no hidden window stays behind.
#include <functional>
#include <memory>

#include "app/simexam/sim_exam_window.h"

namespace tavlen::app {

class QuestionChooserDialog;

class SimExamLauncher {
  public:
    // services: the dialogs of other parts; parent: the main window.
    SimExamLauncher(shell::CoreRoot& core, SimExamServices services,
                    std::function<QWidget*()> parent)
        : core_(core), services_(std::move(services)), parent_(std::move(parent)) {
        services_.questionChooser = [this] { OpenQuestionChooser(); };
    }
    ~SimExamLauncher();
    // The dialogs of other windows the simulated exam opens; set before its first launch.
    SimExamServices& services() { return services_; }

    // Shows the window modally; returns when it is hidden or unloaded.
    void Show();
    // The window in front: the answers it records show no track on the main page.
    bool Active() const;
    // At the time limit: closes its chooser and unloads it.
    void UnloadForTimeLimit();
    // After every tick of the exam clock: the remaining time in frmbj.
    void ClockTicked(const papers::TestSession& session);
    // The window while it is loaded (shown or hidden).
    SimExamWindow* window() const { return window_.get(); }

  private:
    // frmbj over the window, modal; its choice arrives as JumpToQuestion.
    void OpenQuestionChooser();
    // frmbj.Label2: the exam window's remaining time.
    QString Remaining() const;

    shell::CoreRoot& core_;
    SimExamServices services_;
    std::function<QWidget*()> parent_;
    std::unique_ptr<SimExamWindow> window_;
    QuestionChooserDialog* frmbj_ = nullptr;  // while frmbj is shown
    bool showing_ = false;
};

}  // namespace tavlen::app

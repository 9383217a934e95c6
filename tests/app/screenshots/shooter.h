#pragma once
// What every group of shots works with: the composition root of the program folder, the
// output folder and the waiting and saving helpers. A group is a function of a Shooter; add
// one to kGroups in main.cpp.
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "app/root/app_root.h"

namespace tavlen::screenshots {

class Shooter {
  public:
    Shooter(app::AppRoot& root, QString outDir) : root_(root), outDir_(std::move(outDir)) {}

    app::AppRoot& root() { return root_; }
    // Writes <outDir>/<name>.png of the window as it shows now; false (and a line on stderr)
    // when it cannot.
    bool Save(QWidget& window, const QString& name);
    // Processes events until the condition holds; false after ms.
    bool WaitUntil(const std::function<bool()>& condition, int ms = 20000);
    // Processes events for ms (lets layouts and pages settle).
    void Settle(int ms = 300);
    int saved() const { return saved_; }
    int failed() const { return failed_; }
    void Fail(const std::string& what);
    // Makes the paper of the bank's first chapter the current paper, as the paper tree names
    // it; false (and a failure) when there is none.
    bool ChooseFirstChapterPaper();

  private:
    app::AppRoot& root_;
    QString outDir_;
    int saved_ = 0;
    int failed_ = 0;
};

// The login window waiting and ready, and the login log; ends signed in with the demo card
// (the main window shown).
void LoginShots(Shooter& s);

// The main window as it first shows, on its start page.
void MainWindowShots(Shooter& s);

// The practice window on the first chapter of the bank, and the right/wrong list of that
// paper on the main window's tab.
void PracticeShots(Shooter& s);

// The record dialogs and popups over the main window, and its paper-management panel.
void RecordShots(Shooter& s);

// The settings tab's option panel, and the related-material and guide tabs.
void SettingsInfoShots(Shooter& s);

// The wrong-question redo chooser from its tab and the practice-state chooser from its root of
// the paper tree, each closed without a choice.
void ChooserShots(Shooter& s);

// The latest notice popped up soon after the main window opened, the notice tab it opens and
// the account page of the card; ends on the test tab.
void NoticeShots(Shooter& s);

// The feedback dialog of the first question of the last paper.
void FeedbackShots(Shooter& s);

// The skin chooser as it opens and the study-progress report of the main window's subject.
void SkinAndProgressShots(Shooter& s);

// The advanced-review window on the first chapter of the bank, opened by "高级复习" and
// closed again (the test goes on in the main window).
void ReviewShots(Shooter& s);

// The simulated-exam window on the first chapter of the bank, and its slide-in menu.
void SimExamShots(Shooter& s);

}  // namespace tavlen::screenshots

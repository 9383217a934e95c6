#pragma once
// The record dialogs of the main window and the paper commands of its pages: the recent-paper,
// rating and note dialogs, the answer and candidate popups of the exam windows, and the main
// window's side of the paper commands (the right/wrong panel, the resume after a command).
#include <QPointer>
#include <functional>
#include <optional>

#include "papers/paper_commands.h"
#include "shell/core_root.h"
#include "shell/main_window/main_window_controller.h"
#include "shell/main_window/unbuilt_windows.h"

class QDialog;
class QWidget;

namespace tavlen::app {

struct RecordWiringParts {
    shell::CoreRoot& core;
    shell::MainWindowState& state;
    shell::FrmMain& frm;
    QWidget& mainView;
    std::function<void()> redraw;  // redraws the main window
};

class RecordWiring : public papers::PaperCommandWindows {
  public:
    explicit RecordWiring(RecordWiringParts parts) : p_(std::move(parts)) {}
    ~RecordWiring() override;

    // Binds the paper commands to the main page's CT and sets the note and rating dialogs.
    void Attach(shell::QuestionDialogSlots& dialogs);
    // Ends the bindings and the dialogs (before the core goes).
    void Detach(shell::QuestionDialogSlots& dialogs);

    // frmzjsj "最近试卷".
    void OpenRecentPapers();
    // frmxjrd with question n of the running paper.
    void OpenRating(int n);
    // frmpz with question n of the running paper.
    void OpenNote(int n);
    // The popups of the exam windows, over `parent` (the window in front when null).
    void OpenAnswerExplanation(QWidget* parent = nullptr);  // frmdajs
    void OpenCandidateInfo(QWidget* parent = nullptr);      // Frmksxx
    // At the time limit: closes the open Frmksxx, frmxjrd and frmdajs.
    void CloseExamDialogs();

    // ---- PaperCommandWindows ----
    void ShowRightWrongPanel() override;
    void RequestResume() override;

  private:
    QWidget* Parent(QWidget* parent) const;
    // Shows the dialog modally, kept reachable for CloseExamDialogs while it is open.
    void Run(QDialog& dialog, QPointer<QDialog>& slot);

    RecordWiringParts p_;
    std::optional<papers::PaperCommands> commands_;
    QPointer<QDialog> ksxx_, xjrd_, dajs_;
};

}  // namespace tavlen::app

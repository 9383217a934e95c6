#pragma once
// The main window's study-progress report and skin chooser, each loaded anew for one use and
// shown modally over the main window.
#include <QWidget>
#include <functional>
#include <memory>

#include "app/skin/skin_chooser_dialog.h"
#include "papers/papers_context.h"
#include "shell/base/main_window_state.h"
#include "shell/main_window/main_window_host.h"

namespace tavlen::app {

struct MainWindowDialogParts {
    papers::PapersContext& ctx;
    const shell::MainWindowState& state;  // the subject the window shows (xskm)
    std::function<QWidget*()> owner;
    std::function<std::unique_ptr<Frmhf>(QWidget*)> newSkinChooser;
};

class MainWindowDialogs {
  public:
    explicit MainWindowDialogs(MainWindowDialogParts parts) : p_(std::move(parts)) {}

    // The dialogs opened here: the report and, when the program has one, the skin chooser.
    bool Handles(shell::Dialog dialog) const;
    void Open(shell::Dialog dialog);
    // frmxxjd: the report of subject i of the subject list; i < 0: of the subject shown.
    void OpenStudyProgress(int i);

  private:
    MainWindowDialogParts p_;
};

}  // namespace tavlen::app

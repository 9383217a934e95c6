#pragma once
// The login's update check (frmLogin.jcgx): the update window loaded without being shown. It
// checks on its own timer beside the login, closes itself when nothing is due or the manifest
// cannot be had, and hands over to the updater (ending the program) when files are due.
#include <functional>
#include <memory>

#include "app/update/update_window.h"
#include "shell/login/update_check_hook.h"

namespace tavlen::app {

class HiddenUpdateCheck : public shell::UpdateCheckHook {
  public:
    explicit HiddenUpdateCheck(std::function<std::unique_ptr<Frmupdate>()> newWindow)
        : newWindow_(std::move(newWindow)) {}

    // Loads the window hidden; one still loaded is not loaded again.
    void LoadUpdateCheck() override;
    // The window while it is loaded; nullptr before the first load and once it has closed.
    Frmupdate* window() const;
    // Hands the loaded window over (the main window's "题库软件更新" shows it); nullptr when
    // none is loaded.
    std::unique_ptr<Frmupdate> TakeLoaded();

  private:
    std::function<std::unique_ptr<Frmupdate>()> newWindow_;
    std::unique_ptr<Frmupdate> window_;
};

}  // namespace tavlen::app

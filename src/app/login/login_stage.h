#pragma once
// The login's own parts, made once by the composition root: the single-copy lock, the saved
// password's protector, the two reachability requests, the log window, the controller and its
// view. Everything shared with later windows is the root's and is passed in.
#include <memory>
#include <string>

#include "app/login/login_window.h"
#include "platform/instance/instance_lock.h"
#include "platform/protect/secret_protect.h"
#include "shell/login/login_controller.h"

namespace tavlen::app {

struct LoginStageParts {
    std::string appPath;
    const common::EditionProfile& edition;
    platform::ui::Prompt& prompt;
    platform::log::Log& log;
    platform::ui::AppControl& appControl;
    const platform::ui::Clock& clock;
    platform::skin::Skin& skin;
    const platform::net::HttpClient& http;
    common::classSql& serverSql;
    common::classSql& serverWorkSql;
    shell::MainWindowLauncher& mainWindow;
    shell::UpdateCheckHook& updateCheck;
    online::ServerSession& server;
    papers::TestSession& session;
    // The single running copy's lock, taken before the databases were opened.
    platform::instance::InstanceLock& instanceLock;
    // The per-user key of the saved password; protect::DefaultKeyFile() unless a test sets one.
    std::string keyFile = platform::protect::DefaultKeyFile();
};

// The lock file of the single running copy: in the program folder.
std::string InstanceLockFile(const std::string& appPath);

class LoginStage {
  public:
    explicit LoginStage(LoginStageParts parts);

    shell::frmLogin& controller() { return *controller_; }
    FrmLoginView& view() { return *view_; }
    // Runs the login window's load and shows it.
    void Start() { view_->Load(); }
    // The login window's status line (Label1); the main window's load writes it.
    const std::string& StatusLine() const { return controller_->view().Label1; }
    void SetStatusLine(const std::string& text) {
        controller_->view().Label1 = text;
        view_->Redraw();
    }
    // Hides the window; it stays loaded.
    void Hide() {
        controller_->view().visible = false;
        view_->Redraw();
    }
    // The last step of the main window's shut-down: the readiness tick stops and the window
    // goes, without its own unload (which would unload the main window again).
    void Unload() {
        controller_->view().Timer2Enabled = false;
        Hide();
    }

  private:
    platform::protect::SecretProtector protector_;
    shell::HttpReachabilityRequest mainRequest_;
    shell::HttpReachabilityRequest backupRequest_;
    shell::HttpReachabilityRequest mainProbe_;
    shell::HttpReachabilityRequest backupProbe_;
    QtLoginLogWindow logWindow_;
    std::unique_ptr<shell::frmLogin> controller_;
    std::unique_ptr<FrmLoginView> view_;
};

}  // namespace tavlen::app

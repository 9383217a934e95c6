#pragma once
// The composition root: makes the program's objects once, in start-up order, wires the
// interfaces they call up through and owns their lifetimes. main, the app tests, the
// screenshot driver and the benchmarks build this same object.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/login/login_stage.h"
#include "app/ui/qt_ui.h"
#include "common/database/databases.h"
#include "common/remote_sql/class_sql.h"
#include "common/settings/edition_profile.h"
#include "online/session/server_session.h"
#include "papers/test_session.h"
#include "platform/net/http_client.h"
#include "platform/skin/skin.h"
#include "platform/ui/clock.h"
#include "shell/login/update_check_hook.h"
#include "shell/main_window_launcher.h"

namespace tavlen::app {

struct AppRootOptions {
    std::string appPath;  // the program folder
    // The saved password's key file; the user's own unless a test or a driver sets one.
    std::string keyFile = protect::DefaultKeyFile();
};

class AppRoot {
  public:
    // Reads the edition settings; an error when they cannot be read (nothing else is made).
    static Result<std::unique_ptr<AppRoot>> Create(AppRootOptions options);
    ~AppRoot();

    // Shows the login window (its load runs first).
    void Start();

    const EditionProfile& edition() const { return edition_; }
    LoginStage& login() { return *login_; }
    QtPrompt& prompt() { return prompt_; }
    QtAppControl& appControl() { return appControl_; }
    online::ServerSession& server() { return server_; }
    papers::TestSession& session() { return session_; }
    skin::Skin& skin() { return skin_; }
    // The databases, once the login has opened them.
    std::optional<Databases>& databases() { return databases_; }
    // The main window's launcher: set by the main window's wiring.
    // firstPageLoaded: true once the shown main window's first page has loaded.
    void SetMainWindowLauncher(shell::MainWindowLauncher* launcher,
                               std::function<bool()> firstPageLoaded = {}) {
        mainWindow_ = launcher;
        firstPageLoaded_ = std::move(firstPageLoaded);
    }
    bool HasMainWindow() const { return mainWindow_ != nullptr; }
    // The main window is shown and its first page has loaded.
    bool MainWindowReady() const {
        return mainWindow_ != nullptr && mainWindow_->MainWindowLoaded() &&
               (!firstPageLoaded_ || firstPageLoaded_());
    }

  private:
    AppRoot(AppRootOptions options, EditionProfile edition);
    bool OpenDatabases();

    // Forwards to the launcher the root was given; none yet is a fault of the wiring.
    class MainWindowSlot : public shell::MainWindowLauncher {
      public:
        explicit MainWindowSlot(AppRoot& root) : root_(root) {}
        void ShowMainWindow() override;
        bool MainWindowLoaded() const override;
        void UnloadMainWindow() override;

      private:
        AppRoot& root_;
    };

    AppRootOptions options_;
    EditionProfile edition_;
    ui::SystemClock clock_;
    net::HttpClient http_;
    QtPrompt prompt_;
    QtAppControl appControl_;
    QtSkinTarget skinTarget_;
    skin::Skin skin_{skinTarget_};
    classSql serverSql_{http_, clock_};
    classSql serverWorkSql_{http_, clock_};
    online::ServerSession server_;
    papers::TestSession session_;
    std::optional<Databases> databases_;
    shell::UpdateCheckNotBuilt updateCheck_;
    shell::MainWindowLauncher* mainWindow_ = nullptr;
    std::function<bool()> firstPageLoaded_;
    MainWindowSlot mainWindowSlot_{*this};
    std::unique_ptr<LoginStage> login_;
};

}  // namespace tavlen::app

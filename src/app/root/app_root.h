#pragma once
// AppRoot: the one place the program is put together. It reads the edition settings, opens the
// databases, makes the Qt adapters of the platform services and the page views, builds the
// core (CoreRoot) over them, then the windows, and owns it all. main, the app tests, the
// screenshot driver and the benchmarks build it; nothing else wires objects by hand.
//
// Adding a window: its view is made here after the core (a member, or made on demand from
// here), hands the parts the core calls up into to core().AttachWindows, and gets an accessor.
// Adding a platform adapter: a member declared before the core, passed in CoreParts. Adding a
// core timer: a TickTimer member calling its tick(), started in the constructor or in Start.
#include <QPointer>
#include <QWebEngineView>
#include <memory>
#include <string>

#include "app/browser/web_page_browser.h"
#include "app/calculator/calculator_dialog.h"
#include "app/display/display_settings_dialog.h"
#include "app/login/login_stage.h"
#include "app/main_window/main_window_assembly.h"
#include "app/practice/practice_window.h"
#include "app/skin/skin_chooser_dialog.h"
#include "app/ui/qt_app_control.h"
#include "app/ui/qt_event_pump.h"
#include "app/ui/qt_skin_target.h"
#include "app/ui/qt_waiter.h"
#include "app/ui/tick_timer.h"
#include "app/update/hidden_update_check.h"
#include "app/update/update_window.h"
#include "common/database/databases.h"
#include "common/remote_sql/class_sql.h"
#include "common/settings/edition_profile.h"
#include "online/session/server_session.h"
#include "papers/random_source.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/protect/secret_protect.h"
#include "platform/skin/skin.h"
#include "platform/ui/clock.h"
#include "platform/ui/prompt.h"
#include "shell/core_root.h"
#include "shell/main_window_launcher.h"

namespace tavlen::app {

// Shown when the edition settings file is missing or unreadable; the reason goes to the log.
inline constexpr const char* kEditionUnreadableMessage =
    "数据检查错误！无法读取版本设置文件edition.ini，请重装考试软件！";

struct AppRootOptions {
    // The saved password's key file: the user's own unless a test or a driver sets another.
    std::string keyFile = platform::protect::DefaultKeyFile();
    // The timeouts and caps of the requests a click waits for (tests shorten them).
    platform::net::HttpOptions http;
};

class AppRoot {
  public:
    // Builds the program over the folder appPath. nullptr when the edition settings cannot be
    // read or a database cannot be opened; the reason has then been shown through prompt. The
    // prompt must outlive the root (the program's is a QtPrompt; tests script theirs).
    static std::unique_ptr<AppRoot> Open(const std::string& appPath, platform::ui::Prompt& prompt,
                                         AppRootOptions options = {});
    ~AppRoot();
    AppRoot(const AppRoot&) = delete;
    AppRoot& operator=(const AppRoot&) = delete;

    // Shows the login window (its load runs first).
    void Start();

    const std::string& appPath() const { return appPath_; }
    const common::EditionProfile& edition() const { return edition_; }
    common::Databases& databases() { return dbs_; }
    shell::CoreRoot& core() { return core_; }
    platform::ui::Prompt& prompt() { return prompt_; }
    platform::log::Log& log() { return *log_; }
    const platform::ui::Clock& clock() const { return clock_; }
    platform::ui::EventPump& pump() { return pump_; }
    // The wait of every request a click sends.
    QtWaiter& waiter() { return waiter_; }
    platform::ui::AppControl& appControl() { return *appControl_; }
    // frmMain.brw2 and frmMain.WebBrowser8, and their page browsers.
    QWebEngineView& mainView() { return mainView_; }
    WebPageBrowser& mainBrowser() { return mainBrowser_; }
    QWebEngineView& scoreHistoryView() { return scoreHistoryView_; }
    WebPageBrowser& scoreHistoryBrowser() { return scoreHistoryBrowser_; }
    // Timer5: the record uploader's one-second tick.
    TickTimer& recordUploaderTimer() { return recordUploaderTimer_; }
    // Frmzhzt, the display-settings dialog, made on first use and kept for the run.
    Frmzhzt& displayDialog();
    // A new calculator dialog; each opening starts from zero.
    std::unique_ptr<Frmjsq> NewCalculator(QWidget* parent);
    // A new update window, its check started; it hands over to the external updater.
    std::unique_ptr<Frmupdate> NewUpdateWindow(QWidget* parent);
    // The update window "题库软件更新" shows: the login's hidden one while it is still loaded,
    // else a new one.
    std::unique_ptr<Frmupdate> UpdateWindowToShow(QWidget* parent);
    // A new skin chooser over the program's skin and the pages' colours.
    std::unique_ptr<Frmhf> NewSkinChooser(QWidget* parent);

    // The update check the login loads hidden.
    HiddenUpdateCheck& updateCheck() { return updateCheck_; }
    // The login window and what it sets for the run.
    LoginStage& login() { return *login_; }
    online::ServerSession& server() { return core_.server(); }
    common::classSql& serverWorkSql() { return core_.serverWorkSql(); }
    platform::skin::Skin& skin() { return skin_; }
    // The server clock's background read.
    TickTimer& serverClockTimer() { return serverClockTimer_; }

    // The main window, made and loaded when the login succeeds; nullptr when its load ended the
    // program. serverBaseUrl is the ServerBaseUrl the login found.
    MainWindowAssembly* OpenMainWindow(MainWindowSurroundings& surroundings,
                                       const std::string& serverBaseUrl);
    MainWindowAssembly* mainWindow() { return mainWindow_.get(); }
    // Opens the databases again in place (the handles the core holds stay valid); false, with
    // the message shown, when a file cannot be opened.
    bool ReopenDatabases();
    // frmTkLx: the practice window on the current paper, modeless, shown. An open one is
    // brought to the front. nullptr when it is not shown: a paper without questions (the
    // message is shown), or the main window's parts are not attached yet. Without dialogs in
    // services the main window's question dialogs serve the page's icon row.
    PracticeWindow* OpenPractice(const PracticeWindowServices& services);
    PracticeWindow* practiceWindow() const { return practice_; }
    // The main window is shown and its first page has loaded.
    bool MainWindowReady();

  private:
    AppRoot(std::string appPath, common::EditionProfile edition, platform::ui::Prompt& prompt,
            std::unique_ptr<platform::log::Log> log, std::unique_ptr<QtAppControl> appControl,
            std::unique_ptr<platform::instance::InstanceLock> lock, common::Databases dbs,
            AppRootOptions options);

    // Between the login window and the main window: the login opens the main window through
    // it, and the main window reaches the login window and the databases through it.
    class MainWindowLink : public shell::MainWindowLauncher, public MainWindowSurroundings {
      public:
        explicit MainWindowLink(AppRoot& root) : root_(root) {}
        // ---- MainWindowLauncher (the login) ----
        void ShowMainWindow() override;
        bool MainWindowLoaded() const override;
        void UnloadMainWindow() override;
        // ---- MainWindowSurroundings (the main window) ----
        bool ReopenDatabases() override { return root_.ReopenDatabases(); }
        std::string LoginCaption() const override { return root_.login().StatusLine(); }
        void ShowLoginStatus(const std::string& text) override {
            root_.login().SetStatusLine(text);
        }
        void HideLoginWindow() override { root_.login().Hide(); }
        void UnloadOthersAndClose() override;

      private:
        AppRoot& root_;
    };

    std::string appPath_;
    common::EditionProfile edition_;
    platform::ui::Prompt& prompt_;
    std::unique_ptr<platform::log::Log> log_;
    std::unique_ptr<QtAppControl> appControl_;
    std::unique_ptr<platform::instance::InstanceLock> lock_;  // outlives the databases
    common::Databases dbs_;
    AppRootOptions options_;
    platform::ui::SystemClock clock_;
    QtEventPump pump_;
    papers::SeededRandomSource random_;
    QtClipboard clipboard_;
    online::ProcessHandOver updaterHandOver_;
    QtWaiter waiter_;  // every click's wait on the server
    platform::net::HttpClient http_{waiter_, options_.http};
    QWebEngineView mainView_;
    QWebEngineView scoreHistoryView_;
    WebPageBrowser mainBrowser_{mainView_};
    WebPageBrowser scoreHistoryBrowser_{scoreHistoryView_};
    shell::CoreRoot core_;
    TickTimer serverClockTimer_;  // reads the server clock in the background
    TickTimer recordUploaderTimer_;
    // The bank read through beside the program, from the login window's start on.
    std::unique_ptr<common::BackgroundCheck> bankCheck_;
    TickTimer bankCheckTimer_{
        "BankCheck", 100, [this] {
            if (common::TakeBankCheck(*bankCheck_, prompt_, *log_, *appControl_))
                bankCheckTimer_.Stop();
        }};
    bool mainPageLoaded_ = false;  // brw2 has finished a page

    QtSkinTarget skinTarget_;
    platform::skin::Skin skin_{skinTarget_};
    HiddenUpdateCheck updateCheck_{[this] { return NewUpdateWindow(nullptr); }};
    MainWindowLink mainWindowLink_{*this};
    std::unique_ptr<LoginStage> login_;
    std::unique_ptr<Frmzhzt> displayDialog_;
    std::unique_ptr<MainWindowAssembly> mainWindow_;
    QPointer<PracticeWindow> practice_;
};

}  // namespace tavlen::app

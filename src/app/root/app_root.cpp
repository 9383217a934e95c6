#include "app/root/app_root.h"

#include <utility>

#include "app/main_window/main_window.h"
#include "pages/page_script.h"

namespace tavlen::app {

std::unique_ptr<AppRoot> AppRoot::Open(const std::string& appPath, platform::ui::Prompt& prompt,
                                       AppRootOptions options) {
    // The technical log lives in the program folder, beside the settings the program writes.
    auto log = std::make_unique<platform::log::Log>(appPath + "/" + platform::log::kLogFileName);
    auto edition = common::InitEditionConstants(appPath);
    if (!edition) {
        log->Write("edition settings", edition.error());
        prompt.Message(kEditionUnreadableMessage);
        return nullptr;
    }
    auto appControl = std::make_unique<QtAppControl>();
    // A second copy stops before anything writes to the databases.
    auto lock = std::make_unique<platform::instance::InstanceLock>(InstanceLockFile(appPath));
    if (!lock->TryAcquire()) {
        prompt.Message(shell::kAlreadyRunningMessage);
        return nullptr;
    }
    auto dbs = common::OpenDatabases(appPath, *edition, prompt, *log, *appControl);
    if (!dbs) return nullptr;
    // Without the page script the pages show no chosen letters or marks; answers still reach
    // the program, so it goes on after saying so.
    if (Status script = pages::CheckPageScript(appPath, edition->CodecShift); !script) {
        log->Write("page script", script.error());
        prompt.Message(pages::kPageScriptBrokenMessage);
    }
    return std::unique_ptr<AppRoot>(
        new AppRoot(appPath, std::move(*edition), prompt, std::move(log), std::move(appControl),
                    std::move(lock), std::move(*dbs), std::move(options)));
}

AppRoot::AppRoot(std::string appPath, common::EditionProfile edition, platform::ui::Prompt& prompt,
                 std::unique_ptr<platform::log::Log> log, std::unique_ptr<QtAppControl> appControl,
                 std::unique_ptr<platform::instance::InstanceLock> lock, common::Databases dbs,
                 AppRootOptions options)
    : appPath_(std::move(appPath)),
      edition_(std::move(edition)),
      prompt_(prompt),
      log_(std::move(log)),
      appControl_(std::move(appControl)),
      lock_(std::move(lock)),
      dbs_(std::move(dbs)),
      options_(std::move(options)),
      core_({.appPath = appPath_,
             .edition = edition_,
             .dbs = dbs_,
             .prompt = prompt_,
             .appControl = *appControl_,
             .log = *log_,
             .clock = clock_,
             .pump = pump_,
             .random = random_,
             .http = http_,
             .mainPage = mainBrowser_,
             .scoreHistory = scoreHistoryBrowser_}),
      // Often enough that a reply is taken soon after it arrives: the time of arrival counts in
      // the offset. A tick without a reply due only looks at the request.
      serverClockTimer_("ServerClock", 250, [this] { core_.serverClock().tick(); }),
      recordUploaderTimer_("Timer5", 1000, [this] { core_.uploader().tick(); }) {
    serverClockTimer_.Start();
    mainBrowser_.SetBaseFolder(QString::fromStdString(appPath_));
    scoreHistoryBrowser_.SetBaseFolder(QString::fromStdString(appPath_));
    // The uploader does nothing before the main window sets its start time.
    recordUploaderTimer_.Start();
    QObject::connect(&mainView_, &QWebEngineView::loadFinished,
                     [this](bool) { mainPageLoaded_ = true; });

    // The databases are opened by Open, before the login's load.
    login_ = std::make_unique<LoginStage>(
        LoginStageParts{appPath_, edition_, prompt_, *log_, *appControl_, clock_, skin_, http_,
                        core_.serverSql(), core_.serverWorkSql(), mainWindowLink_, updateCheck_,
                        core_.server(), core_.session(), *lock_, options_.keyFile});
    // A click that waits on the server shows its disabled button and status line meanwhile.
    QObject::connect(&waiter_, &QtWaiter::started, &login_->view(), [this] {
        if (login_->view().isVisible()) login_->view().Redraw();
    });
}

AppRoot::~AppRoot() {
    delete practice_.data();
}

PracticeWindow* AppRoot::OpenPractice(const PracticeWindowServices& services) {
    if (practice_) {
        practice_->activateWindow();
        return practice_;
    }
    if (!core_.handIn()) return nullptr;
    PracticeWindowServices wired = services;
    if (!wired.displayDialog) wired.displayDialog = [this] { displayDialog().exec(); };
    if (!wired.questionDialogs && mainWindow_)
        wired.questionDialogs = &mainWindow_->questionDialogs();
    if (!wired.questionDialogs) return nullptr;
    auto* window = new PracticeWindow(core_, edition_.VersionText, wired);
    if (!window->Load()) return nullptr;
    practice_ = window;
    return window;
}

void AppRoot::Start() {
    login_->Start();
    // A second copy of the program has ended by now and reads nothing more.
    if (appControl_->Ending()) return;
    bankCheck_ = common::StartBankCheck(appPath_, edition_);
    bankCheckTimer_.Start();
}

MainWindowAssembly* AppRoot::OpenMainWindow(MainWindowSurroundings& surroundings,
                                            const std::string& serverBaseUrl) {
    mainWindow_ = std::make_unique<MainWindowAssembly>(
        MainWindowCore{core_, edition_, http_, serverBaseUrl, mainView_, scoreHistoryView_,
                       mainBrowser_, surroundings, [this]() -> Frmzhzt& { return displayDialog(); },
                       [this](QWidget* parent) { return NewCalculator(parent); },
                       [this](QWidget* parent) { return UpdateWindowToShow(parent); }, pump_,
                       core_.server(), [this](QWidget* parent) { return NewSkinChooser(parent); }});
    if (!mainWindow_->Load()) return nullptr;
    return mainWindow_.get();
}

bool AppRoot::ReopenDatabases() {
    auto reopened = common::OpenDatabases(appPath_, edition_, prompt_, *log_, *appControl_);
    if (!reopened) return false;
    dbs_ = std::move(*reopened);
    return true;
}

bool AppRoot::MainWindowReady() {
    return mainWindow_ != nullptr && mainWindow_->view().isVisible() && mainPageLoaded_;
}

void AppRoot::MainWindowLink::ShowMainWindow() {
    // A load that fails has shown why and ended the program.
    (void)root_.OpenMainWindow(*this, root_.core_.server().serverBaseUrl);
}

bool AppRoot::MainWindowLink::MainWindowLoaded() const {
    return root_.mainWindow_ != nullptr;
}

void AppRoot::MainWindowLink::UnloadMainWindow() {
    if (root_.mainWindow_ != nullptr) root_.mainWindow_->frm().Form_Unload();
}

void AppRoot::MainWindowLink::UnloadOthersAndClose() {
    // The login window goes last; the databases close with the root when main returns.
    root_.login().Unload();
    root_.appControl_->EndProgram();
}

Frmzhzt& AppRoot::displayDialog() {
    if (!displayDialog_) {
        displayDialog_ =
            std::make_unique<Frmzhzt>(core_.display(), core_.session(), dbs_.work, core_.script());
    }
    return *displayDialog_;
}

std::unique_ptr<Frmupdate> AppRoot::UpdateWindowToShow(QWidget* parent) {
    // The login's check, still waiting for the manifest, is the window shown.
    if (std::unique_ptr<Frmupdate> loaded = updateCheck_.TakeLoaded()) {
        loaded->setParent(parent, loaded->windowFlags());
        return loaded;
    }
    return NewUpdateWindow(parent);
}

std::unique_ptr<Frmupdate> AppRoot::NewUpdateWindow(QWidget* parent) {
    return std::make_unique<Frmupdate>(
        shell::UpdateWindowParts{appPath_, edition_.UpdatePublicKey, edition_.MainServerUrl, clock_,
                                 pump_, *appControl_, updaterHandOver_, *log_},
        parent);
}

std::unique_ptr<Frmhf> AppRoot::NewSkinChooser(QWidget* parent) {
    return std::make_unique<Frmhf>(
        shell::SkinChooserParts{appPath_, skin_, core_.display(), prompt_, *log_}, parent);
}

std::unique_ptr<Frmjsq> AppRoot::NewCalculator(QWidget* parent) {
    return std::make_unique<Frmjsq>(clipboard_, random_, parent);
}

}  // namespace tavlen::app

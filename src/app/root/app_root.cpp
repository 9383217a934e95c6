#include "app/root/app_root.h"

namespace tavlen::app {

Result<std::unique_ptr<AppRoot>> AppRoot::Create(AppRootOptions options) {
    Result<EditionProfile> edition = Modty::InitEditionConstants(options.appPath);
    if (!edition) return Error{edition.error()};
    return std::unique_ptr<AppRoot>(new AppRoot(std::move(options), std::move(edition.value())));
}

AppRoot::AppRoot(AppRootOptions options, EditionProfile edition)
    : options_(std::move(options)), edition_(std::move(edition)) {
    prompt_.SetDefaultCaption(edition_.CaptionPrefix);
    login_ = std::make_unique<LoginStage>(
        LoginStageParts{options_.appPath, edition_, prompt_, appControl_, clock_, skin_, http_,
                        serverSql_, serverWorkSql_, mainWindowSlot_, updateCheck_, server_,
                        session_, [this] { return OpenDatabases(); }, options_.keyFile});
}

AppRoot::~AppRoot() = default;

void AppRoot::Start() {
    login_->Start();
}

bool AppRoot::OpenDatabases() {
    databases_.reset();
    databases_ = modDB::OpenDatabases(options_.appPath, edition_, prompt_, appControl_);
    return databases_.has_value();
}

void AppRoot::MainWindowSlot::ShowMainWindow() {
    if (root_.mainWindow_ == nullptr) {
        // Until the main window is wired the program cannot go on past the login.
        root_.prompt_.Message("主窗口尚未提供 (not available yet)。");
        root_.appControl_.EndProgram();
        return;
    }
    root_.mainWindow_->ShowMainWindow();
}

bool AppRoot::MainWindowSlot::MainWindowLoaded() const {
    return root_.mainWindow_ != nullptr && root_.mainWindow_->MainWindowLoaded();
}

void AppRoot::MainWindowSlot::UnloadMainWindow() {
    if (root_.mainWindow_ != nullptr) root_.mainWindow_->UnloadMainWindow();
}

}  // namespace tavlen::app

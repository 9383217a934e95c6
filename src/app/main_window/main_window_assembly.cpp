#include "app/main_window/main_window_assembly.h"

#include <QFileInfo>
#include <QWebEngineView>
#include <iostream>

#include "app/browser/web_page_browser.h"
#include "app/display/frmzhzt.h"
#include "app/main_window/frm_main_view.h"
#include "app/main_window/mode_chooser_dialog.h"
#include "app/main_window/question_chooser_dialog.h"
#include "common/remote_sql/remote_statements.h"
#include "pages/capture/attach_page_commands.h"
#include "papers/scoring_points.h"
#include "shell/choosers/chooser_commands.h"
#include "shell/not_available.h"

namespace tavlen::app {

MainWindowAssembly::MainWindowAssembly(MainWindowCore core)
    : core_(core),
      predicted_(core.http, core.serverBaseUrl, core.edition),
      questionDialogs_(core.ctx.prompt),
      modeChooser_(std::make_unique<ModeChooserDialog>(core.ctx.session)),
      treeCtl_(shell::PaperTreeParts{core.ctx, state_, panel_, predicted_, *modeChooser_, unbuilt_,
                                     unbuilt_}),
      frm_(shell::MainWindowParts{core.ctx, core.edition, state_, panel_, treeCtl_, unbuilt_,
                                  *this}),
      capture_(core.ctx, core.display),
      examClock_(core.ctx) {
    view_ = std::make_unique<FrmMainView>(frm_, treeCtl_, core.ctx, state_);
    modeChooser_->setParent(view_.get(), modeChooser_->windowFlags() | Qt::Dialog);
    const QString appPath = QString::fromStdString(core.ctx.appPath);
    auto browserOf = [&](const char* name) {
        auto b = std::make_unique<WebPageBrowser>(*view_->Browser(QString::fromUtf8(name)));
        b->SetBaseFolder(appPath);
        return b;
    };
    brw2_ = browserOf("brw2");
    webtx_ = browserOf("Webtx");
    webtxfz_ = browserOf("Webtxfz");
    webBrowser8_ = browserOf("WebBrowser8");
    view_->Browser(QStringLiteral("Webtx"))->hide();
    view_->Browser(QStringLiteral("Webtxfz"))->hide();
    mainPage_ = std::make_unique<pages::MainTestPage>(core.ctx, core.display, core.script,
                                                      core.codec, *brw2_, options_);
    view_->SetMainPage(mainPage_.get());
    displayCommands_ = std::make_unique<pages::DisplayCommands>(core.ctx.session, core.display,
                                                                options_, *mainPage_);
    capture_.SetPages({brw2_.get(), nullptr, nullptr});
    capture_.SetActiveWindowSource([] { return pages::ActiveWindow::Main; });

    auto& views = core.ctx.views;
    views.question = mainPage_.get();
    views.examWindows = this;
    views.paperTree = &treeCtl_;
    views.track = &capture_;

    QObject::connect(brw2_.get(), &WebPageBrowser::CommandsRun, view_.get(),
                     [this] { view_->Redraw(); });
    timer1_.setInterval(1000);
    QObject::connect(&timer1_, &QTimer::timeout, view_.get(), [this] { examClock_.tick(); });
}

MainWindowAssembly::~MainWindowAssembly() {
    timer1_.stop();
    auto& views = core_.ctx.views;
    if (views.question == mainPage_.get()) views.question = nullptr;
    if (views.handIn == handIn_.get()) views.handIn = nullptr;
    if (views.examWindows == this) views.examWindows = nullptr;
    if (views.paperTree == &treeCtl_) views.paperTree = nullptr;
    if (views.track == &capture_) views.track = nullptr;
    hostBrw2_.Release();
    hostWebtx_.Release();
    hostWebtxfz_.Release();
    frmbj2_.reset();
    frmzhzt_.reset();
    modeChooser_.reset();
}

bool MainWindowAssembly::Load() {
    if (!frm_.Form_Load(core_.surroundings.LoginCaption())) return false;
    view_->Redraw();
    timer1_.start();
    return true;
}

void MainWindowAssembly::InitBrowsers() {
    const std::string start = core_.ctx.appPath + "/help/mr.html";
    if (QFileInfo::exists(QString::fromStdString(start))) brw2_->Navigate(start);
}

bool MainWindowAssembly::AttachPageHosts() {
    core_.surroundings.ShowLoginStatus(state_.loginStatus);
    const bool main = pages::AttachPageCommands(hostBrw2_, *brw2_, ct_, txta_, capture_);
    if (hostWebtx_.Init(*webtx_)) hostWebtx_.AddObject("CT", ct_);
    if (hostWebtxfz_.Init(*webtxfz_)) hostWebtxfz_.AddObject("CT", ct_);
    pages::BindDisplayCommands(ct_, *displayCommands_);
    shell::BindQuestionDialogCommands(ct_, core_.ctx, questionDialogs_);
    return main;
}

bool MainWindowAssembly::ReopenDatabases() {
    return core_.surroundings.ReopenDatabases();
}

void MainWindowAssembly::ReadSettings() {
    (void)core_.display.Look();
    handIn_ = std::make_unique<papers::MainHandIn>(
        core_.ctx, papers::txfzRead(core_.ctx.IniPath()),
        papers::ResultViews{brw2_.get(), webBrowser8_.get(), nullptr});
    core_.ctx.views.handIn = handIn_.get();
}

void MainWindowAssembly::ShowMainWindow() {
    view_->show();
    core_.surroundings.HideLoginWindow();
}

void MainWindowAssembly::Navigate(const std::string& control, const std::string& url) {
    // Server and help pages load on their own; the window never waits for them.
    const QString text = QString::fromStdString(url);
    view_->Browser(QString::fromStdString(control))
        ->load(text.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(text) : QUrl(text));
}

void MainWindowAssembly::WriteNotAvailablePage(const char* control) {
    view_->Browser(QString::fromUtf8(control))
        ->setHtml(QStringLiteral("<html><body style='font-family:sans-serif'><p>%1</p></body>"
                                 "</html>")
                      .arg(QString::fromUtf8(shell::kNotAvailableYet)));
}

void MainWindowAssembly::WriteTabPage(shell::TabPage page) {
    switch (page) {
        case shell::TabPage::StudyRecords:
            if (handIn_) handIn_->Xxjl();
            return;
        case shell::TabPage::Settings:
            WriteNotAvailablePage("brwtkgk");
            return;
        case shell::TabPage::RightWrongList:
            WriteNotAvailablePage("brw");
            return;
        case shell::TabPage::RelatedMaterial:
            WriteNotAvailablePage("WebBrowser2");
            return;
        case shell::TabPage::Guide:
            WriteNotAvailablePage("WebBrowser1");
            return;
        case shell::TabPage::Notices:
            WriteNotAvailablePage("WebBrowser7");
            return;
    }
}

bool MainWindowAssembly::DialogAvailable(shell::Dialog dialog) const {
    return dialog == shell::Dialog::DisplaySettings || dialog == shell::Dialog::QuestionChooser;
}

void MainWindowAssembly::OpenDialog(shell::Dialog dialog) {
    if (dialog == shell::Dialog::DisplaySettings) {
        if (!frmzhzt_)
            frmzhzt_ = std::make_unique<Frmzhzt>(core_.display, core_.ctx.session, core_.ctx.work(),
                                                 core_.script, view_.get());
        frmzhzt_->exec();
    } else if (dialog == shell::Dialog::QuestionChooser) {
        // Loaded anew for each use.
        frmbj2_ = std::make_unique<QuestionChooserDialog>(core_.ctx, core_.display, core_.codec,
                                                          view_.get());
        frmbj2_->Open();
        frmbj2_.reset();
    }
    view_->Redraw();
    frm_.Form_Activate();
    view_->Redraw();
}

void MainWindowAssembly::ShowQuestion(int n) {
    mainPage_->ShowQuestion(n);
}

void MainWindowAssembly::SetOfflineDate(const std::string& card) {
    auto& sql = core_.ctx.serverSql;
    auto date = remote::ReadServerDate(sql);
    const Status st =
        date.ok() ? remote::SetOfflineDate(sql, card, *date) : Status(Error{date.error()});
    if (!st.ok()) std::cerr << "offline date not written: " << st.error() << '\n';
}

void MainWindowAssembly::UnloadAndClose() {
    timer1_.stop();
    if (frmbj2_) frmbj2_->reject();
    if (frmzhzt_) frmzhzt_->hide();
    core_.surroundings.UnloadOthersAndClose();
    hostBrw2_.Release();
    hostWebtx_.Release();
    hostWebtxfz_.Release();
}

void MainWindowAssembly::ClockTicked(const papers::TestSession& session) {
    view_->Redraw();
    if (frmbj2_ && session.questionChooserOpen)
        frmbj2_->ShowRemaining(QString::fromStdString(session.elapsedTimeText));
}

void MainWindowAssembly::CloseExamDialogs() {
    if (frmbj2_) frmbj2_->reject();
}

}  // namespace tavlen::app

#include "app/main_window/main_window_assembly.h"

#include <QFileInfo>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"
#include "app/display/frmzhzt.h"
#include "app/main_window/frm_main_view.h"
#include "app/main_window/mode_chooser_dialog.h"
#include "app/main_window/question_chooser_dialog.h"
#include "common/remote_sql/offline_date.h"
#include "shell/base/not_available.h"
#include "shell/choosers/chooser_commands.h"

namespace tavlen::app {

MainWindowAssembly::MainWindowAssembly(MainWindowCore parts)
    : core_(parts.core),
      ctx_(parts.core.context()),
      edition_(parts.edition),
      serverBaseUrl_(parts.serverBaseUrl),
      surroundings_(parts.surroundings),
      displayDialog_(std::move(parts.displayDialog)),
      newCalculator_(std::move(parts.newCalculator)),
      newUpdateWindow_(std::move(parts.newUpdateWindow)),
      predicted_(parts.http, serverBaseUrl_, parts.edition),
      questionDialogs_(ctx_.prompt),
      modeChooser_(std::make_unique<ModeChooserDialog>(ctx_.session)),
      treeCtl_(shell::PaperTreeParts{ctx_, state_, panel_, predicted_, *modeChooser_, unbuilt_,
                                     unbuilt_}),
      frm_(shell::MainWindowParts{ctx_, parts.edition, state_, panel_, treeCtl_, unbuilt_, *this}) {
    view_ =
        std::make_unique<FrmMainView>(frm_, treeCtl_, ctx_, state_, parts.brw2, parts.webBrowser8);
    modeChooser_->setParent(view_.get(), modeChooser_->windowFlags() | Qt::Dialog);
    const QString appPath = QString::fromStdString(ctx_.appPath);
    for (auto* b : {&webtx_, &webtxfz_}) {
        const char* name = b == &webtx_ ? "Webtx" : "Webtxfz";
        QWebEngineView* v = view_->Browser(QString::fromUtf8(name));
        v->hide();
        *b = std::make_unique<WebPageBrowser>(*v);
        (*b)->SetBaseFolder(appPath);
    }
    view_->SetMainPage(&core_.mainPage());

    core_.AttachWindows(
        {.examWindows = this, .paperTree = &treeCtl_, .rightWrongList = this, .activeWindow = [] {
             return pages::ActiveWindow::Main;
         }});
    auto* mainBrowser = dynamic_cast<WebPageBrowser*>(core_.host().browser());
    if (mainBrowser)
        QObject::connect(mainBrowser, &WebPageBrowser::CommandsRun, view_.get(),
                         [this] { view_->Redraw(); });
    timer1_.setInterval(1000);
    QObject::connect(&timer1_, &QTimer::timeout, view_.get(), [this] { core_.examClock().tick(); });
}

MainWindowAssembly::~MainWindowAssembly() {
    timer1_.stop();
    core_.AttachWindows({});
    hostWebtx_.Release();
    hostWebtxfz_.Release();
    frmbj2_.reset();
    modeChooser_.reset();
}

bool MainWindowAssembly::Load() {
    if (!frm_.Form_Load(surroundings_.LoginCaption())) return false;
    core_.uploader().SetMainWindowStartTime();
    view_->Redraw();
    timer1_.start();
    return true;
}

void MainWindowAssembly::InitBrowsers() {
    const std::string start = ctx_.appPath + "/help/mr.html";
    if (QFileInfo::exists(QString::fromStdString(start))) core_.host().browser()->Navigate(start);
}

bool MainWindowAssembly::AttachPageHosts() {
    surroundings_.ShowLoginStatus(state_.loginStatus);
    // The host of brw2 is the core's, attached when the core was made.
    const bool main = core_.host().browser() != nullptr;
    if (hostWebtx_.Init(*webtx_)) hostWebtx_.AddObject("CT", core_.ct());
    if (hostWebtxfz_.Init(*webtxfz_)) hostWebtxfz_.AddObject("CT", core_.ct());
    shell::BindQuestionDialogCommands(core_.ct(), ctx_, questionDialogs_);
    return main;
}

bool MainWindowAssembly::ReopenDatabases() {
    return surroundings_.ReopenDatabases();
}

void MainWindowAssembly::ReadSettings() {
    (void)core_.display().Look();
}

void MainWindowAssembly::ShowMainWindow() {
    view_->show();
    surroundings_.HideLoginWindow();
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
            if (core_.handIn()) core_.handIn()->Xxjl();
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
    return dialog == shell::Dialog::DisplaySettings || dialog == shell::Dialog::QuestionChooser ||
           (dialog == shell::Dialog::Calculator && newCalculator_) ||
           (dialog == shell::Dialog::Update && newUpdateWindow_);
}

void MainWindowAssembly::OpenDialog(shell::Dialog dialog) {
    if (dialog == shell::Dialog::DisplaySettings) {
        displayDialog_().exec();
    } else if (dialog == shell::Dialog::QuestionChooser) {
        // Loaded anew for each use.
        frmbj2_ = std::make_unique<QuestionChooserDialog>(ctx_, core_.display(), core_.codec(),
                                                          view_.get());
        frmbj2_->Open();
        frmbj2_.reset();
    } else if (dialog == shell::Dialog::Calculator && newCalculator_) {
        newCalculator_(view_.get())->exec();
    } else if (dialog == shell::Dialog::Update && newUpdateWindow_) {
        newUpdateWindow_(view_.get())->exec();
    }
    view_->Redraw();
    frm_.Form_Activate();
    view_->Redraw();
}

void MainWindowAssembly::ShowQuestion(int n) {
    core_.mainPage().ShowQuestion(n);
}

void MainWindowAssembly::SetOfflineDate(const std::string& card) {
    const Status st = modpublic::SetOfflineDate(ctx_.serverSql, ctx_.serverClock, card);
    if (!st.ok()) ctx_.log.Write("offline date not written", st.error());
}

void MainWindowAssembly::UnloadAndClose() {
    timer1_.stop();
    if (frmbj2_) frmbj2_->reject();
    surroundings_.UnloadOthersAndClose();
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

void MainWindowAssembly::ShowRightWrongList(const std::string& filter, int, int) {
    state_.rightWrongFilter = filter;
    WriteNotAvailablePage("brw");
}

void MainWindowAssembly::ShowStatus(const std::string&) {}

}  // namespace tavlen::app

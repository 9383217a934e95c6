/*
 * Builds the main window over the run's core and passes calls between the two. The constructor
 * makes the controllers, then the view, then the parts that hang on the view, and fills the
 * callback slots through which they reach one another. The core and the form controller call back
 * in through the host, exam and list interfaces, and those calls are passed to whichever part owns
 * the work. After most changes the shared state_ is updated and the view redraws from it.
 * Construction comes first, then Load, then UnloadAndClose, and the destructor takes the links
 * down in a set order.
 */
#include "app/main_window/main_window_assembly.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"
#include "app/choosers/mode_chooser_dialog.h"
#include "app/choosers/paper_chooser_dialog.h"
#include "app/choosers/practice_state_chooser_dialog.h"
#include "app/choosers/question_chooser_dialog.h"
#include "app/choosers/redo_chooser_dialog.h"
#include "app/display/display_settings_dialog.h"
#include "app/main_window/main_window.h"
#include "app/main_window/paper_panel_view.h"
#include "common/remote_sql/offline_date.h"
#include "pages/kind_settings_pages.h"
#include "papers/exam_clock.h"
#include "papers/question_id.h"
#include "shell/base/not_available.h"
#include "shell/choosers/chooser_commands.h"

namespace tavlen::app {

// Members are initialised in the order the class declares them, not in the order written here.
// state_, panel_, studyWindows_ and composers_ must stay declared above treeCtl_ and frm_, which
// take references to them. view_ is still empty throughout this list, so the callbacks given to
// dialogs_ and importProgress_ look it up when they are called.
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
      modeChooser_(std::make_unique<ModeChooserDialog>(
          ctx_.session,
          shell::UpdaterSwapParts{ctx_.appPath, parts.edition.UpdatePublicKey, ctx_.log})),
      treeCtl_(shell::PaperTreeParts{ctx_, state_, panel_, predicted_, *modeChooser_, studyWindows_,
                                     composers_}),
      frm_(shell::MainWindowParts{ctx_, parts.edition, state_, panel_, treeCtl_, studyWindows_,
                                  *this}),
      settingsTab_(
          shell::SettingsPanelParts{ctx_, core_.systemSettings(), core_.options(), panel_}),
      timer1_("Timer1", 1000, [this] { core_.examClock().tick(); }),
      dialogs_({ctx_, state_, [this] { return static_cast<QWidget*>(view_.get()); },
                std::move(parts.newSkinChooser)}),
      importProgress_(QString::fromStdString(ctx_.appPath),
                      [this] { return &view_->treeProgress(); }) {
    // Must be set before the view is made: the view's parts hold their own chooser function,
    // filled from this slot just below. The lambda reads view_ only when it runs, so it may be
    // written before the view exists.
    composers_.frmxfsj = [this](papers::PaperPanel& panel) {
        PracticeStateChooserDialog(panel, edition_.VersionText, view_.get()).Choose();
    };
    view_ = std::make_unique<FrmMainView>(FrmMainViewParts{
        .frm = frm_,
        .tree = treeCtl_,
        .ctx = ctx_,
        .state = state_,
        .paperPanel = panel_,
        .codec = core_.codec(),
        .frmxfsj = composers_.frmxfsj,
        .options = settingsTab_.panel(),
        .brw2 = parts.brw2,
        .webBrowser8 = parts.webBrowser8,
    });
    settingsTab_.Show(view_->optionPanel());
    // The chooser was made without a parent because treeCtl_ needed it before there was a view.
    // Qt::Dialog is passed again because setParent with a parent alone would turn it into a widget
    // embedded in the view.
    modeChooser_->setParent(view_.get(), modeChooser_->windowFlags() | Qt::Dialog);
    const QString appPath = QString::fromStdString(ctx_.appPath);
    // The pointer compared in the loop picks the control name, so a further browser needs an entry
    // in both places. WriteTabPage and AttachPageHosts dereference these three without a test and
    // rely on their being made here.
    for (auto* b : {&webtx_, &webtxfz_, &brwtkgk_}) {
        const char* name = b == &webtx_ ? "Webtx" : b == &webtxfz_ ? "Webtxfz" : "brwtkgk";
        QWebEngineView* v = view_->Browser(QString::fromUtf8(name));
        *b = std::make_unique<WebPageBrowser>(*v);
        (*b)->SetBaseFolder(appPath);
    }
    view_->SetMainPage(&core_.mainPage());
    BuildRightWrongList();
    infoTabs_ = std::make_unique<InfoTabs>(*view_, ctx_, core_.codec().codec());
    // The right/wrong list is already built here because the core can now call ShowRightWrongList,
    // which uses list_ directly. In activeWindow the first match decides, in the order review,
    // simulated exam, practice; Main is the answer when none of them is active. It reads simExam_,
    // which is set further down, so it is meant for calls after construction.
    core_.AttachWindows({.examWindows = this,
                         .paperTree = &treeCtl_,
                         .rightWrongList = this,
                         .activeWindow = [this] {
                             if (review_ && review_->isActiveWindow())
                                 return pages::ActiveWindow::Review;
                             if (simExam_->Active()) return pages::ActiveWindow::SimulatedExam;
                             return practice_ && practice_->isActiveWindow()
                                        ? pages::ActiveWindow::Practice
                                        : pages::ActiveWindow::Main;
                         }});
    // Filling a slot also makes studyWindows_ report that window as available; until then the call
    // goes to the unbuilt set.
    studyWindows_.advancedReview = [this] { OpenAdvancedReview(); };
    core_.SetNoteDialog([this](int n) { questionDialogs_.OpenNote(n); });
    questionDialogs_.studyProgress = [this](int i) { dialogs_.OpenStudyProgress(i); };
    records_ = std::make_unique<RecordWiring>(
        RecordWiringParts{core_, state_, frm_, *view_, [this] { view_->Redraw(); }});
    records_->Attach(questionDialogs_);
    // These callbacks capture this and look their targets up when called. That is why
    // startupNotice can name online_, and answerPopup can name simExam_, though both are created
    // later.
    SimExamServices exam;
    exam.displayDialog = [this] { displayDialog_().exec(); };
    exam.unloadNoticePopup = [this] { studyWindows_.UnloadNoticePopup(); };
    exam.candidateInfo = [this](QWidget* over) { records_->OpenCandidateInfo(over); };
    exam.ratingDialog = [this](int n) { records_->OpenRating(n); };
    exam.answerPopup = [this](int) { records_->OpenAnswerExplanation(simExam_->window()); };
    exam.paperChooser = [this] {
        PaperChooserDialog(
            ctx_, [this] { ShowPaperManagement(); }, simExam_->window())
            .Choose();
    };
    // An empty std::function throws when called, so a run without a calculator gets a message
    // instead. The calculator is parented to the window that asked for it.
    exam.calculator = [this](QWidget* over) {
        if (!newCalculator_) return ctx_.prompt.Message(shell::kNotAvailableYet);
        newCalculator_(over)->exec();
    };
    exam.note = [this](int n) { questionDialogs_.OpenNote(n); };
    // A started exam switches the startup notice's timer on again.
    exam.startupNotice = [this] { online_->notices().timer2().Start(); };
    simExam_ = std::make_unique<SimExamLauncher>(core_, exam, [this] { return view_.get(); });
    studyWindows_.simulatedExam = [this] { simExam_->Show(); };
    // Copied out as a pointer because the lambdas below outlive parts, which ends with the
    // constructor.
    WebPageBrowser* mainBrowser = &parts.mainBrowser;
    // The keypad takes the main window's keys; keys typed into a text field stay text.
    keypadFeed_ = std::make_unique<KeypadFeed>(
        *view_, core_.mainPoller(), [mainBrowser] { return PageFocusInTextField(*mainBrowser); });
    // The view is the connection's context object, so Qt drops the connection when the view is
    // destroyed, even though the browser belongs to someone else and may live on.
    QObject::connect(mainBrowser, &WebPageBrowser::CommandsRun, view_.get(),
                     [this] { view_->Redraw(); });
    online_ = std::make_unique<OnlineWiring>(
        OnlineWiringParts{core_, edition_, parts.http, parts.pump, parts.server, serverBaseUrl_,
                          frm_, state_, *view_, predicted_});
    // The exam's unloadNoticePopup goes through studyWindows_, so it picks up this slot as well,
    // although it was set up earlier.
    studyWindows_.unloadNoticePopup = [this] { online_->notices().UnloadPopup(); };
    questionDialogs_.feedback = [this](int n) {
        online_->OpenFeedback(n);
        view_->Redraw();
    };
}

// The timer stops first, since a tick would reach simExam_ and the other parts being taken down.
// Parts working on the view go while the view still exists.
MainWindowAssembly::~MainWindowAssembly() {
    timer1_.Stop();
    online_.reset();
    simExam_.reset();
    keypadFeed_.reset();
    infoTabs_.reset();
    delete practice_.data();
    // The core outlives this object, so its callbacks capturing this are emptied here, and its
    // window pointers by AttachWindows below.
    core_.SetNoteDialog({});
    records_->Detach(questionDialogs_);
    records_.reset();
    core_.AttachWindows({});
    hostWebtx_.Release();
    hostWebtxfz_.Release();
    frmbj2_.reset();
    // The view is now this dialog's Qt parent and is destroyed before modeChooser_ by member
    // order. Without this reset both the view and the unique_ptr would delete it.
    modeChooser_.reset();
}

bool MainWindowAssembly::Load() {
    // On failure nothing has been started: no timer, no notices and no upload start time, so the
    // caller has none of them to undo.
    if (!frm_.Form_Load(surroundings_.LoginCaption())) return false;
    view_->Redraw();
    timer1_.Start();
    online_->notices().Load();
    core_.uploader().SetMainWindowStartTime();  // MainWindowStartTime: the uploads' cadence
    return true;
}

void MainWindowAssembly::InitBrowsers() {
    const std::string start = ctx_.appPath + "/help/mr.html";
    // A start page that is not on disk leaves the browser as it is and is not treated as an error.
    if (QFileInfo::exists(QString::fromStdString(start))) core_.host().browser()->Navigate(start);
}

// The result depends only on the core's main page host. If a settings page host fails to
// initialise, it merely goes without its page object and the load continues.
bool MainWindowAssembly::AttachPageHosts() {
    surroundings_.ShowLoginStatus(state_.loginStatus);
    // The host of brw2 is the core's, attached when the core was made.
    const bool main = core_.host().browser() != nullptr;
    if (hostWebtx_.Init(*webtx_)) hostWebtx_.AddObject("CT", core_.ct());
    if (hostWebtxfz_.Init(*webtxfz_)) hostWebtxfz_.AddObject("CT", core_.ct());
    shell::BindQuestionDialogCommands(core_.ct(), ctx_, questionDialogs_);
    pages::BindKindSettingCommands(core_.ct(), *webtx_, core_.ct(), *webtxfz_, ctx_);
    return main;
}

bool MainWindowAssembly::ReopenDatabases() {
    return surroundings_.ReopenDatabases();
}

void MainWindowAssembly::ReadSettings() {
    (void)core_.display().Look();
    // The option panel, "启用键盘快捷键做题" (INI jpkjj) among them.
    settingsTab_.Load();
}

void MainWindowAssembly::ShowMainWindow() {
    // Centred on the screen at its own size.
    if (QScreen* screen = view_->screen()) {
        // Uses the frame with its title bar and the screen area free of taskbars. For example, a
        // 1000 by 700 frame in a 1920 by 1040 area at 0,0 is centred on 959,519, which puts its
        // top left corner at 460,170.
        QRect frame = view_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        view_->move(frame.topLeft());
    }
    // Shown before the login window is hidden, so there is no moment with neither of them on
    // screen.
    view_->show();
    surroundings_.HideLoginWindow();
}

void MainWindowAssembly::Navigate(const std::string& control, const std::string& url) {
    // Server and help pages load on their own; the window never waits for them.
    const QString text = QString::fromStdString(url);
    // A leading slash marks a local path: "/help/a.html" becomes a file URL, while anything else
    // is parsed as a URL as it stands.
    view_->Browser(QString::fromStdString(control))
        ->load(text.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(text) : QUrl(text));
}

// Fills the page of a tab from current data. A tab without a case here has nothing written.
void MainWindowAssembly::WriteTabPage(shell::TabPage page) {
    switch (page) {
        case shell::TabPage::StudyRecords:
            // There may be no hand-in object, in which case the records page keeps what it shows.
            if (core_.handIn()) core_.handIn()->Xxjl();
            return;
        case shell::TabPage::Settings:
            view_->paperPanel().Redraw();
            pages::Tkgkdisp(ctx_, *brwtkgk_);
            pages::Tktxdisp(ctx_, *webtx_);
            pages::Tktxfzdisp(ctx_, *webtxfz_);
            settingsTab_.Redraw();
            return;
        case shell::TabPage::RightWrongList:
            // The list keeps its own filter and page, checked against the rows there are now.
            list_->Refresh();
            state_.rightWrongFilter = list_->state().filter;
            return;
        case shell::TabPage::RelatedMaterial:
            infoTabs_->ShowRelatedMaterial();
            return;
        case shell::TabPage::Guide:
            infoTabs_->ShowGuide();
            return;
        case shell::TabPage::Notices:
            online_->notices().OpenNoticePage();
            return;
    }
}

// Must agree with the branches of OpenDialog, conditions included: a dialog reported here but
// lacking a branch there would open nothing. The calculator and update window count only when
// their factories were supplied.
bool MainWindowAssembly::DialogAvailable(shell::Dialog dialog) const {
    return dialog == shell::Dialog::DisplaySettings || dialog == shell::Dialog::QuestionChooser ||
           dialog == shell::Dialog::RecentPapers || dialog == shell::Dialog::Rating ||
           dialog == shell::Dialog::Feedback || dialog == shell::Dialog::RedoChooser ||
           (dialog == shell::Dialog::Calculator && newCalculator_) ||
           (dialog == shell::Dialog::Update && newUpdateWindow_) || dialogs_.Handles(dialog);
}

void MainWindowAssembly::OpenDialog(shell::Dialog dialog) {
    if (dialog == shell::Dialog::DisplaySettings) {
        // This dialog is one instance kept for the run, so it is used by reference. The calculator
        // and update window below are temporaries, destroyed once exec returns.
        displayDialog_().exec();
    } else if (dialog == shell::Dialog::QuestionChooser) {
        OpenQuestionChooser(view_.get());
    } else if (dialog == shell::Dialog::RecentPapers) {
        records_->OpenRecentPapers();
    } else if (dialog == shell::Dialog::Rating) {
        records_->OpenRating(papers::QuestionNumberValue(ctx_.session.questionNumberText));
    } else if (dialog == shell::Dialog::RedoChooser) {
        RedoChooserDialog(ctx_, panel_, treeCtl_, view_.get()).Open(state_.subjectText);
    } else if (dialog == shell::Dialog::Calculator && newCalculator_) {
        newCalculator_(view_.get())->exec();
    } else if (dialog == shell::Dialog::Update && newUpdateWindow_) {
        newUpdateWindow_(view_.get())->exec();
    } else if (dialog == shell::Dialog::Feedback) {
        questionDialogs_.OpenFeedback(frm_.CurrentQuestion());
    } else if (dialogs_.Handles(dialog)) {
        dialogs_.Open(dialog);
    }
    // The first redraw shows what the dialog changed. Form_Activate may then change the state
    // again, hence the second.
    view_->Redraw();
    frm_.Form_Activate();
    view_->Redraw();
}

void MainWindowAssembly::ShowPaperManagement() {
    frm_.ShowPaperManagement();
    view_->Redraw();
}

// frmbj2_ is set only for the length of this call, and the clock and the closing code test it to
// learn whether a chooser is up. They call reject rather than reset, because the dialog is still
// running inside Open and is destroyed only after Open returns here.
void MainWindowAssembly::OpenQuestionChooser(QWidget* over) {
    // Loaded anew for each use.
    frmbj2_ = std::make_unique<QuestionChooserDialog>(ctx_, core_.display(), core_.codec(), over);
    frmbj2_->ShowRemaining(ChooserRemaining());
    frmbj2_->Open();
    frmbj2_.reset();
}

QString MainWindowAssembly::ChooserRemaining() const {
    // Counted from the review window's start while it is loaded, else the main test's own.
    if (review_ && review_->controller().common().loaded())
        return QString::fromStdString(review_->controller().common().RemainingText());
    return QString::fromStdString(papers::MainTestRemainingText(ctx_.session));
}

void MainWindowAssembly::ShowQuestion(int n) {
    core_.mainPage().ShowQuestion(n);
}

void MainWindowAssembly::SetOfflineDate(const std::string& card) {
    const Status st = common::SetOfflineDate(ctx_.serverSql, ctx_.serverClock, card);
    // A failed write is only logged; the caller is not told and carries on.
    if (!st.ok()) ctx_.log.Write("offline date not written", st.error());
}

// Reverses Load: the clock stops before any window goes, so no tick can redraw or close windows
// during the unload. The chooser and exam dialogs are ended before the surroundings unload the
// other windows and close the databases.
void MainWindowAssembly::UnloadAndClose() {
    timer1_.Stop();
    online_->notices().Stop();
    core_.uploader().ClearMainWindowStartTime();
    if (frmbj2_) frmbj2_->reject();
    records_->CloseExamDialogs();
    surroundings_.UnloadOthersAndClose();
    hostWebtx_.Release();
    hostWebtxfz_.Release();
}

// Runs on the exam clock's tick. Review and chooser may be absent and are tested, while simExam_
// exists from construction until the destructor.
void MainWindowAssembly::ClockTicked(const papers::TestSession& session) {
    view_->Redraw();
    if (review_) review_->ClockTicked();
    simExam_->ClockTicked(session);
    if (frmbj2_ && session.questionChooserOpen) frmbj2_->ShowRemaining(ChooserRemaining());
}

void MainWindowAssembly::CloseExamDialogs() {
    records_->CloseExamDialogs();
    simExam_->UnloadForTimeLimit();
    if (frmbj2_) frmbj2_->reject();
    if (review_) review_->CloseForLimit();
}

void MainWindowAssembly::ShowRightWrongList(const std::string& filter, int start, int size) {
    list_->ShowRightWrongList(filter, start, size);
    // Read back from the list instead of copying the argument, so the state holds the filter the
    // list actually settled on.
    state_.rightWrongFilter = list_->state().filter;
}

void MainWindowAssembly::ShowStatus(const std::string& text) {
    list_->ShowStatus(text);
}

// listBrowser_ is made first because the list keeps working on it. Each connection uses its own
// control as context and so ends with that control.
void MainWindowAssembly::BuildRightWrongList() {
    const RightWrongControls& c = view_->rightWrong();
    listBrowser_ = std::make_unique<WebPageBrowser>(*c.browser);
    listBrowser_->SetBaseFolder(QString::fromStdString(ctx_.appPath));
    list_ = std::make_unique<pages::RightWrongList>(ctx_.work(), ctx_.bank(), core_.codec(),
                                                    core_.display(), *listBrowser_);
    QObject::connect(c.first, &QPushButton::clicked, c.first, [this] { list_->XPButton7_Click(); });
    QObject::connect(c.previous, &QPushButton::clicked, c.previous,
                     [this] { list_->XPButton5_Click(); });
    QObject::connect(c.next, &QPushButton::clicked, c.next, [this] { list_->XPButton4_Click(); });
    QObject::connect(c.last, &QPushButton::clicked, c.last, [this] { list_->XPButton6_Click(); });
    // The page is built without processing window events: the bars are painted at each step.
    QPointer<QProgressBar> bars[] = {c.pbar2, &view_->treeProgress()};
    // The bars are held as QPointers, which turn null when a widget is deleted, so each step skips
    // a bar that is gone. With a size of 20, row 5 shows 25 percent; a size of 0 gives Qt's busy
    // indicator.
    list_->SetProgress({.begin =
                            [bars](int size) {
                                for (QProgressBar* bar : bars) {
                                    if (!bar) continue;
                                    bar->setRange(0, size);
                                    bar->setValue(0);
                                    bar->show();
                                }
                                // A second pass, run once both bars are visible. Showing a widget
                                // only queues the layout work, and no events run during the build,
                                // so the layout is activated by hand before repaint draws at once
                                // in the right place.
                                for (QProgressBar* bar : bars) {
                                    if (!bar) continue;
                                    if (QLayout* around = bar->parentWidget()->layout())
                                        around->activate();
                                    bar->repaint();
                                }
                            },
                        .row =
                            [bars](int row) {
                                for (QProgressBar* bar : bars) {
                                    if (!bar) continue;
                                    bar->setValue(row);
                                    bar->repaint();
                                }
                            },
                        .end =
                            [bars] {
                                for (QProgressBar* bar : bars)
                                    if (bar) bar->hide();
                            }});
    // The activated signal comes only from a user's choice, so setting the combo from code does
    // not rebuild the list. Focus then leaves the combo, so further keys do not change the filter.
    QObject::connect(c.combo1, &QComboBox::activated, c.combo1, [this, c](int) {
        list_->Combo1_Click(c.combo1->currentText().toStdString());
        state_.rightWrongFilter = list_->state().filter;
        c.first->setFocus();
    });
    list_->SetChanged(
        [this, c] { c.label2->setText(QString::fromStdString(list_->state().status)); });
}

void MainWindowAssembly::OpenPractice() {
    // Only one practice window at a time: a second request brings the open one forward. The
    // QPointer turns null when that window is deleted, which lets a new one open.
    if (practice_) {
        practice_->activateWindow();
        return;
    }
    auto* window = new PracticeWindow(
        core_, edition_.VersionText,
        {.showMain =
             [this] {
                 view_->show();
                 view_->Redraw();
             },
         .hideMain = [this] { view_->hide(); },
         .displayDialog = [this] { displayDialog_().exec(); },
         .calculator =
             [this] {
                 if (!newCalculator_) return ctx_.prompt.Message(shell::kNotAvailableYet);
                 // practice_ is still null while the window loads, so a calculator opened then is
                 // parented to the main window.
                 QWidget* parent = practice_ ? static_cast<QWidget*>(practice_.data())
                                             : static_cast<QWidget*>(view_.get());
                 newCalculator_(parent)->exec();
             },
         .questionDialogs = &questionDialogs_});
    // Recorded only after a successful load, so a window that failed to load never counts as open.
    if (window->Load()) practice_ = window;
}

}  // namespace tavlen::app

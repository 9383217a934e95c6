#pragma once
// The main window with what it owns: its controllers, its Qt view, the page hosts of its
// settings pages, its dialogs and the exam clock's timer. It works on the core of the run
// (CoreRoot) and hands the core the window parts the core calls up into. The root makes it
// when the login succeeds.
#include <QPointer>

#include "app/calculator/calculator_dialog.h"
#include "app/keypad/keypad_feed.h"
#include "app/main_window/info_tabs.h"
#include "app/main_window/legacy_import_progress_view.h"
#include "app/main_window/main_window_dialogs.h"
#include "app/main_window/online_wiring.h"
#include "app/main_window/record_wiring.h"
#include "app/main_window/settings_tab.h"
#include "app/main_window/sim_exam_launcher.h"
#include "app/practice/practice_window.h"
#include "app/review/review_window.h"
#include "app/ui/tick_timer.h"
#include "app/update/update_window.h"
#include "common/settings/edition_profile.h"
#include "pages/host/hyper_app.h"
#include "pages/right_wrong/right_wrong_list.h"
#include "papers/paper_panel.h"
#include "papers/right_wrong_list_view.h"
#include "papers/test_views.h"
#include "platform/net/http_client.h"
#include "shell/core_root.h"
#include "shell/main_window/main_window_controller.h"
#include "shell/main_window/panel_composers.h"
#include "shell/main_window/unbuilt_windows.h"
#include "shell/paper_tree/server_predicted_papers.h"

class QWebEngineView;

namespace tavlen::app {

class FrmMainView;
class ModeChooserDialog;
class QuestionChooserDialog;
class Frmzhzt;
class WebPageBrowser;

// What the main window needs of the login window and the rest of the program.
class MainWindowSurroundings {
  public:
    virtual ~MainWindowSurroundings() = default;
    // Opens the databases again, replacing the handles; false when that failed.
    virtual bool ReopenDatabases() = 0;
    // The login window's caption, and its status line during the load.
    virtual std::string LoginCaption() const = 0;
    virtual void ShowLoginStatus(const std::string& text) = 0;
    // Hides the login window (it stays loaded).
    virtual void HideLoginWindow() = 0;
    // Unloads the other windows, the login window last, and closes the databases.
    virtual void UnloadOthersAndClose() = 0;
};

// What the main window is built on.
struct MainWindowCore {
    shell::CoreRoot& core;
    const common::EditionProfile& edition;
    const platform::net::HttpClient& http;
    std::string serverBaseUrl;  // ServerBaseUrl, as the login found it
    QWebEngineView& brw2;       // the views of the core's main page and score history
    QWebEngineView& webBrowser8;
    WebPageBrowser& mainBrowser;  // brw2's page, where the core's page commands arrive
    MainWindowSurroundings& surroundings;
    std::function<Frmzhzt&()> displayDialog;  // Frmzhzt, loaded once for the run
    // frmjsq and frmupdate, loaded anew for each opening.
    std::function<std::unique_ptr<Frmjsq>(QWidget*)> newCalculator;
    std::function<std::unique_ptr<Frmupdate>(QWidget*)> newUpdateWindow;
    platform::ui::EventPump& pump;        // the waits of the predicted-paper download
    const online::ServerSession& server;  // the card's EncodedPassword, set by the login
    std::function<std::unique_ptr<Frmhf>(QWidget*)> newSkinChooser;  // frmhf, anew for each use
};

// The study windows of the main window. Each slot is set by the window that builds it; a window
// whose slot is not set is reported unavailable by the unbuilt set.
class MainStudyWindows : public shell::StudyWindows {
  public:
    MainStudyWindows(shell::StudyWindows& unbuilt, std::function<void()> openPractice)
        : unbuilt_(unbuilt), openPractice_(std::move(openPractice)) {}
    std::function<void()> simulatedExam, advancedReview, unloadNoticePopup;

    bool Available(shell::StudyWindow window) const override {
        switch (window) {
            case shell::StudyWindow::Practice:
                return true;
            case shell::StudyWindow::SimulatedExam:
                return bool(simulatedExam);
            case shell::StudyWindow::AdvancedReview:
                return bool(advancedReview);
        }
        return unbuilt_.Available(window);
    }
    void OpenPractice() override { openPractice_(); }
    void ShowSimulatedExam() override {
        Run(simulatedExam, &shell::StudyWindows::ShowSimulatedExam);
    }
    void ShowAdvancedReview() override {
        Run(advancedReview, &shell::StudyWindows::ShowAdvancedReview);
    }
    void UnloadNoticePopup() override {
        Run(unloadNoticePopup, &shell::StudyWindows::UnloadNoticePopup);
    }

  private:
    void Run(const std::function<void()>& slot, void (shell::StudyWindows::*fallback)()) {
        if (slot)
            slot();
        else
            (unbuilt_.*fallback)();
    }
    shell::StudyWindows& unbuilt_;
    std::function<void()> openPractice_;
};

class MainWindowAssembly : public shell::MainWindowHost,
                           public papers::ExamWindows,
                           public papers::RightWrongListView {
  public:
    explicit MainWindowAssembly(MainWindowCore parts);
    ~MainWindowAssembly() override;

    // Loads and shows the window; false when the program must end.
    bool Load();

    FrmMainView& view() { return *view_; }
    shell::FrmMain& frm() { return frm_; }
    // The paper chooser's "试卷管理": the settings frame shown.
    void ShowPaperManagement();
    // The note, feedback, rating and progress dialogs that pages open for a question.
    shell::QuestionDialogs& questionDialogs() { return questionDialogs_; }
    // The hosts of the kind-settings page (Webtx) and the kind points page (Webtxfz).
    const pages::HyperApp& webtxHost() const { return hostWebtx_; }
    const pages::HyperApp& webtxfzHost() const { return hostWebtxfz_; }
    shell::PaperTreeController& tree() { return treeCtl_; }
    shell::MainWindowState& state() { return state_; }
    papers::PaperPanel& panel() { return panel_; }
    // Timer1: the exam clock's one-second tick.
    TickTimer& examTimer() { return timer1_; }

    // ---- MainWindowHost ----
    void InitBrowsers() override;
    bool AttachPageHosts() override;
    bool ReopenDatabases() override;
    void ReadSettings() override;
    void ShowMainWindow() override;
    papers::LegacyImportProgress& LegacyImportProgress() override { return importProgress_; }
    void Navigate(const std::string& control, const std::string& url) override;
    void WriteTabPage(shell::TabPage page) override;
    bool DialogAvailable(shell::Dialog dialog) const override;
    void OpenDialog(shell::Dialog dialog) override;
    void ShowQuestion(int n) override;
    void SetOfflineDate(const std::string& card) override;
    void UnloadAndClose() override;

    // ---- ExamWindows ----
    void ClockTicked(const papers::TestSession& session) override;
    void CloseExamDialogs() override;

    // The practice window while it is open.
    PracticeWindow* practiceWindow() const { return practice_; }
    // The advanced-review window while it is open.
    ReviewWindow* reviewWindow() const { return review_; }
    pages::RightWrongList& rightWrongList() { return *list_; }
    // The record dialogs; the exam windows open frmdajs and Frmksxx through it.
    RecordWiring& records() { return *records_; }
    // The notices, account pages, feedback and predicted papers.
    OnlineWiring& online() { return *online_; }
    SimExamLauncher& simExam() { return *simExam_; }

    // ---- RightWrongListView: the list of the "正误明细" tab ----
    void ShowRightWrongList(const std::string& filter, int start, int size) override;
    void ShowStatus(const std::string& text) override;

  private:
    void OpenPractice();
    void OpenAdvancedReview();  // main_window_review.cpp
    // frmbj2 over `over`, its remaining time shown from the start.
    void OpenQuestionChooser(QWidget* over);
    // frmbj2.Label2: the remaining time of the test the chooser serves.
    QString ChooserRemaining() const;
    // The right/wrong list on the view's controls of its tab.
    void BuildRightWrongList();

    shell::CoreRoot& core_;
    papers::PapersContext& ctx_;
    const common::EditionProfile& edition_;
    std::string serverBaseUrl_;
    MainWindowSurroundings& surroundings_;
    std::function<Frmzhzt&()> displayDialog_;
    std::function<std::unique_ptr<Frmjsq>(QWidget*)> newCalculator_;
    std::function<std::unique_ptr<Frmupdate>(QWidget*)> newUpdateWindow_;
    shell::MainWindowState state_;
    papers::PaperPanel panel_;
    shell::ServerPredictedPapers predicted_;
    shell::UnbuiltStudyWindows unbuilt_;
    MainStudyWindows studyWindows_{unbuilt_, [this] { OpenPractice(); }};
    shell::PanelComposers composers_{ctx_, panel_, core_.codec()};
    shell::QuestionDialogSlots questionDialogs_;
    std::unique_ptr<ModeChooserDialog> modeChooser_;
    shell::PaperTreeController treeCtl_;
    shell::FrmMain frm_;
    SettingsTab settingsTab_;  // outlives the view's option panel
    std::unique_ptr<FrmMainView> view_;
    std::unique_ptr<WebPageBrowser> webtx_, webtxfz_, brwtkgk_;
    pages::HyperApp hostWebtx_{ctx_.log}, hostWebtxfz_{ctx_.log};
    TickTimer timer1_;
    std::unique_ptr<QuestionChooserDialog> frmbj2_;
    std::unique_ptr<WebPageBrowser> listBrowser_;
    std::unique_ptr<pages::RightWrongList> list_;
    std::unique_ptr<KeypadFeed> keypadFeed_;
    QPointer<PracticeWindow> practice_;
    QPointer<ReviewWindow> review_;
    std::unique_ptr<RecordWiring> records_;
    std::unique_ptr<InfoTabs> infoTabs_;
    std::unique_ptr<OnlineWiring> online_;
    MainWindowDialogs dialogs_;
    LegacyImportProgressView importProgress_;
    std::unique_ptr<SimExamLauncher> simExam_;
};

}  // namespace tavlen::app

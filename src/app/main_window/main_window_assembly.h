#pragma once
// The main window with everything it owns: its controllers, its Qt view, the page hosts and
// command objects of its browsers, the main test page, the hand-in and the exam clock's timer.
// The composition root makes one after the login and hands it the run-wide core objects.
#include <QTimer>
#include <memory>
#include <string>

#include "common/codec/bank_text.h"
#include "common/settings/edition_profile.h"
#include "pages/capture/answer_capture.h"
#include "pages/display/answer_show_options.h"
#include "pages/display/display_commands.h"
#include "pages/display/display_settings.h"
#include "pages/host/classhtml.h"
#include "pages/host/ha_form_handler.h"
#include "pages/host/hyper_app.h"
#include "pages/main_page/main_test_page.h"
#include "pages/page_script.h"
#include "papers/exam_clock.h"
#include "papers/hand_in.h"
#include "papers/paper_panel.h"
#include "platform/net/http_client.h"
#include "shell/main_window/frm_main.h"
#include "shell/paper_tree/server_predicted_papers.h"
#include "shell/unbuilt_windows.h"

namespace tavlen::app {

class FrmMainView;
class ModeChooserDialog;
class QuestionChooserDialog;
class Frmzhzt;
class WebPageBrowser;

// What the main window needs of the program around it.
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

// The run-wide objects the main window works with.
struct MainWindowCore {
    papers::PapersContext& ctx;
    const EditionProfile& edition;
    pages::DisplaySettings& display;
    pages::PageScript& script;
    const BankTextCodec& codec;
    const net::HttpClient& http;
    const std::string& serverBaseUrl;  // ServerBaseUrl, set by the login
    MainWindowSurroundings& surroundings;
};

class MainWindowAssembly : public shell::MainWindowHost, public papers::ExamWindows {
  public:
    explicit MainWindowAssembly(MainWindowCore core);
    ~MainWindowAssembly() override;

    // Loads and shows the window; false when the program must end.
    bool Load();

    FrmMainView& view() { return *view_; }
    shell::FrmMain& frm() { return frm_; }
    shell::PaperTreeController& tree() { return treeCtl_; }
    shell::MainWindowState& state() { return state_; }
    papers::PaperPanel& panel() { return panel_; }
    pages::MainTestPage& mainPage() { return *mainPage_; }
    WebPageBrowser& brw2() { return *brw2_; }
    papers::ExamClock& examClock() { return examClock_; }
    QTimer& examTimer() { return timer1_; }

    // ---- MainWindowHost ----
    void InitBrowsers() override;
    bool AttachPageHosts() override;
    bool ReopenDatabases() override;
    void ReadSettings() override;
    void ShowMainWindow() override;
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

  private:
    void WriteNotAvailablePage(const char* control);

    MainWindowCore core_;
    shell::MainWindowState state_;
    papers::PaperPanel panel_;
    shell::ServerPredictedPapers predicted_;
    shell::UnbuiltStudyWindows unbuilt_;
    shell::UnbuiltQuestionDialogs questionDialogs_;
    std::unique_ptr<ModeChooserDialog> modeChooser_;
    shell::PaperTreeController treeCtl_;
    shell::FrmMain frm_;
    std::unique_ptr<FrmMainView> view_;

    std::unique_ptr<WebPageBrowser> brw2_, webtx_, webtxfz_, webBrowser8_;
    pages::AnswerShowOptions options_;
    std::unique_ptr<pages::MainTestPage> mainPage_;
    pages::AnswerCapture capture_;
    std::unique_ptr<pages::DisplayCommands> displayCommands_;
    pages::HyperApp hostBrw2_, hostWebtx_, hostWebtxfz_;
    pages::Classhtml ct_;
    pages::HAFormHandler txta_;
    std::unique_ptr<papers::MainHandIn> handIn_;
    papers::ExamClock examClock_;
    QTimer timer1_;
    std::unique_ptr<Frmzhzt> frmzhzt_;
    std::unique_ptr<QuestionChooserDialog> frmbj2_;
};

}  // namespace tavlen::app

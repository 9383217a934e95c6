#pragma once
// CoreRoot: the core objects of one run, made once, wired to each other and to the services
// and page browsers they are given, and owned here. The app's root builds it over the Qt
// adapters; core tests build it over the headless browser and fakes.
//
// Adding a core object: a member below, declared after everything it uses (members are built in
// that order), wired in the constructor, with an accessor. Adding a call up into a window: a
// member of CoreWindows, passed on in AttachWindows and checked in CheckWired.
#include <functional>
#include <optional>
#include <string>

#include "common/codec/bank_text.h"
#include "common/database/databases.h"
#include "common/remote_sql/class_sql.h"
#include "common/remote_sql/server_clock.h"
#include "common/settings/edition_profile.h"
#include "common/settings/system_settings.h"
#include "online/account/account_pages.h"
#include "online/feedback/question_feedback.h"
#include "online/notices/frm_tip.h"
#include "online/notices/startup_notice.h"
#include "online/refresh/question_refresh.h"
#include "online/server_script/server_script_request.h"
#include "online/session/server_session.h"
#include "online/sync/record_uploader.h"
#include "pages/capture/answer_capture.h"
#include "pages/display/answer_show_options.h"
#include "pages/display/display_commands.h"
#include "pages/display/display_settings.h"
#include "pages/host/classhtml.h"
#include "pages/host/ha_form_handler.h"
#include "pages/host/hyper_app.h"
#include "pages/keypad/keyboard_poller.h"
#include "pages/keypad/keypad_dispatcher.h"
#include "pages/main_page/main_test_page.h"
#include "pages/page_script.h"
#include "pages/question_check.h"
#include "papers/exam_clock.h"
#include "papers/hand_in.h"
#include "papers/papers_context.h"
#include "papers/random_source.h"
#include "papers/right_wrong_list_view.h"
#include "papers/test_session.h"
#include "papers/test_views.h"
#include "platform/browser/page_browser.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/result.h"
#include "platform/ui/app_control.h"
#include "platform/ui/clock.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/prompt.h"

namespace tavlen::shell {

// What the core is built on. Everything referred to must outlive the root.
struct CoreParts {
    std::string appPath;  // the program folder
    const common::EditionProfile& edition;
    common::Databases& dbs;
    platform::ui::Prompt& prompt;
    platform::ui::AppControl& appControl;
    platform::log::Log& log;  // the technical detail of failures
    const platform::ui::Clock& clock;
    platform::ui::EventPump& pump;
    papers::RandomSource& random;
    const platform::net::HttpClient& http;
    platform::browser::PageBrowser& mainPage;  // frmMain.brw2: the test page, then the result page
    platform::browser::PageBrowser& scoreHistory;  // frmMain.WebBrowser8: the score history
};

// The windows' parts the core calls up into. The windows are built after the core and hand
// these over through AttachWindows.
struct CoreWindows {
    papers::ExamWindows* examWindows = nullptr;
    papers::PaperTreeView* paperTree = nullptr;
    papers::RightWrongListView* rightWrongList = nullptr;
    std::function<pages::ActiveWindow()> activeWindow;  // the window in front
};

class CoreRoot {
  public:
    explicit CoreRoot(const CoreParts& parts);
    ~CoreRoot();
    CoreRoot(const CoreRoot&) = delete;
    CoreRoot& operator=(const CoreRoot&) = delete;

    // Hands the windows' parts to the core objects that call them.
    void AttachWindows(const CoreWindows& windows);
    // Ok when every view and hook the core calls is set; otherwise the error names each one
    // missing.
    Status CheckWired() const;
    // The question check run before a question is shown and by the practice window's ticker.
    pages::QuestionCheck& questionCheck() { return refresh_; }
    // The note dialog of question n (Getpz), which the keypad's "3" opens; none until set.
    void SetNoteDialog(std::function<void(int n)> openNote) { openNote_ = std::move(openNote); }

    papers::TestSession& session() { return session_; }
    // The test options of the work file (`system`); the login reads them.
    common::SystemSettings& systemSettings() { return systemSettings_; }
    common::classSql& serverSql() { return serverSql_; }
    // The server's time; the app ticks it (ServerClock::tick) on a short timer.
    common::ServerClock& serverClock() { return serverClock_; }
    // ServerWorkSql: the server's copy of the study records.
    common::classSql& serverWorkSql() { return serverWorkSql_; }
    // The server chosen at login and the card's encoded password; the login sets them.
    online::ServerSession& server() { return server_; }
    const common::BankTextCodec& codec() const { return codec_; }
    papers::PapersContext& context() { return ctx_; }
    pages::DisplaySettings& display() { return display_; }
    pages::PageScript& script() { return script_; }
    pages::AnswerShowOptions& options() { return options_; }
    pages::MainTestPage& mainPage() { return mainPage_; }
    pages::AnswerCapture& capture() { return capture_; }
    pages::DisplayCommands& displayCommands() { return displayCommands_; }
    pages::HyperApp& host() { return host_; }
    pages::Classhtml& ct() { return ct_; }
    pages::HAFormHandler& txta() { return txta_; }
    papers::ExamClock& examClock() { return examClock_; }
    // The question check before every render of the main test page.
    online::QuestionRefresh& questionRefresh() { return refresh_; }
    // Timer5: the app calls its tick() every second.
    online::RecordUploader& uploader() { return uploader_; }
    // Keypad answering of the main window: its view feeds the poller its key events.
    pages::KeypadDispatcher& mainKeypad() { return mainKeypad_; }
    pages::KeyboardPoller& mainPoller() { return mainPoller_; }
    // The hand-in; present once the windows are attached (it shows the right/wrong list).
    papers::MainHandIn* handIn() { return handIn_ ? &*handIn_ : nullptr; }
    // The notice window (frmTip) and the latest notice after start (frmMain.Timer2; the app
    // sets its base when the main window loads and ticks it every second).
    online::frmTip& tip() { return tip_; }
    online::StartupNoticePopup& noticePopup() { return noticePopup_; }
    // The account and study-time pages of the tab 学习记录 (WebBrowser8).
    online::AccountPages& accountPages() { return accountPages_; }
    // The sender of question feedback (frmMailFK).
    online::QuestionFeedback& feedback() { return feedback_; }

  private:
    pages::KeypadWindow MainKeypadWindow();

    platform::browser::PageBrowser& mainBrowser_;
    platform::browser::PageBrowser& scoreHistory_;
    papers::TestSession session_;
    common::SystemSettings systemSettings_;
    common::classSql serverSql_;
    common::ServerClock serverClock_;
    common::classSql serverWorkSql_;
    online::ServerSession server_;
    common::BankTextCodec codec_;
    papers::PapersContext ctx_;
    online::QuestionRefresh refresh_;  // the main test page's question check
    pages::DisplaySettings display_;
    pages::PageScript script_;
    pages::AnswerShowOptions options_;
    pages::MainTestPage mainPage_;
    pages::AnswerCapture capture_;
    pages::DisplayCommands displayCommands_;
    pages::HyperApp host_{ctx_.log};
    pages::Classhtml ct_;
    pages::HAFormHandler txta_{host_};
    papers::ExamClock examClock_;
    online::RecordUploader uploader_;
    std::function<pages::ActiveWindow()> activeWindow_;
    std::function<void(int)> openNote_;
    pages::KeypadDispatcher mainKeypad_;
    pages::KeyboardPoller mainPoller_;
    std::optional<papers::MainHandIn> handIn_;
    online::frmTip tip_;
    online::StartupNoticePopup noticePopup_;
    online::CacheBuster cacheBuster_;
    online::AccountPages accountPages_;
    online::QuestionFeedback feedback_;
    bool activeWindowSet_ = false;
    bool hostAttached_ = false;
};

}  // namespace tavlen::shell

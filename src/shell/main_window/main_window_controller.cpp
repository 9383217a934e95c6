/*
 * Drives the main window: loading it, switching its tabs, resuming a paper and opening study
 * windows and dialogs. Choices are made here and carried out through the host, the study windows
 * and the papers functions, with the session as shared state. Form_Load prepares the databases,
 * settings and lists before the window shows. Form_Activate later acts on resumeQuestion,
 * resumeLastReached and jumpToQuestion, which ask for a question to be shown.
 */
#include "shell/main_window/main_window_controller.h"

#include "common/database/bank_lists.h"
#include "common/settings/ini_file.h"
#include "papers/composition.h"
#include "papers/exam_clock.h"
#include "papers/right_wrong_list_view.h"
#include "papers/study_time.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"
#include "shell/base/not_available.h"
#include "shell/main_window/legacy_import_at_load.h"

namespace tavlen::shell {

using papers::StudyMode;

// Returns false, before anything is shown, when the databases cannot be reopened; the lists below
// read the bank and need them. A page host that fails to attach only brings a message.
bool FrmMain::Form_Load(const std::string& loginCaption) {
    auto& s = p_.ctx.session;
    p_.host.InitBrowsers();
    p_.state.loginStatus = std::string(kLoadingStatus) + "\r\n\r\n" + loginCaption;
    p_.state.subjectText.clear();
    if (!p_.host.AttachPageHosts()) p_.ctx.prompt.Message(kHostFailedMessage);
    if (!p_.host.ReopenDatabases()) return false;
    s.installCode = p_.edition.InstallCode;
    p_.state.caption = p_.edition.CaptionPrefix + p_.edition.CaptionSuffix;
    p_.host.ReadSettings();
    Lx_Disp();
    papers::sj_Disp(p_.ctx, p_.panel);
    p_.panel.chapterChoice = papers::kAllChapters;
    noticeTimeBase_ = p_.ctx.clock.Now();
    ShowFrame(0);
    p_.panel.chapterChoices = papers::comboaddzj(p_.ctx, p_.panel);
    p_.panel.practiceState = kPracticeStates[0];
    p_.host.ShowMainWindow();
    ImportLegacyHistoryAtLoad(p_.ctx, p_.host.LegacyImportProgress());
    // Taken after the import, so that the time the import and its messages need lies before the
    // start time.
    mainWindowStartTime_ = p_.ctx.clock.Now();
    return true;
}

// An empty list leaves the panel's earlier choice alone, as back() needs at least one entry.
void FrmMain::Lx_Disp() {
    auto& s = p_.ctx.session;
    // The category list selects its last entry, the subject lists theirs.
    const auto categories = common::BankCategories(p_.ctx.bank());
    if (!categories.empty()) p_.panel.category = categories.back();
    s.subjects = common::BankSubjects(p_.ctx.bank());
    if (!s.subjects.empty()) p_.panel.subject = s.subjects.back();
    papers::TxFzA(p_.ctx);
}

// frame must lie between 0 and kTabCount - 1, as it is used as an index unchecked; tabcmd_Click
// tests its index first.
void FrmMain::ShowFrame(int frame) {
    for (int k = 0; k < kTabCount; ++k) p_.state.frameVisible[static_cast<std::size_t>(k)] = false;
    p_.state.frameVisible[static_cast<std::size_t>(frame)] = true;
    p_.state.shownFrame = frame;
}

void FrmMain::NavigateVendorStrips() {
    const std::string& server = p_.edition.MainServerUrl;
    p_.host.Navigate("WebBrowser5", server + "/softini/rvglhome/downsoft.html");
    p_.host.Navigate("WebBrowser4", server + "/softini/rvglhome/sjgg.html");
}

void FrmMain::ShowPaperManagement() {
    ShowFrame(2);
    NavigateVendorStrips();
}

// Tab 1 has no frame of its own: it shows frame 0 and opens the redo chooser over it.
// testPanelActive is off during the switch and comes back on at the end for tabs 0 and 1 only.
void FrmMain::tabcmd_Click(int index) {
    if (index < 0 || index >= kTabCount) return;
    auto& s = p_.ctx.session;
    s.testPanelActive = false;
    ShowFrame(index == 1 ? 0 : index);
    const std::string& server = p_.edition.MainServerUrl;
    switch (index) {
        case 1:
            p_.panel.subject = p_.state.subjectText;
            Launch(Dialog::RedoChooser);
            break;
        case 2:
            p_.panel.subject = p_.state.subjectText;
            NavigateVendorStrips();
            p_.host.WriteTabPage(TabPage::Settings);
            break;
        case 3:
            p_.host.WriteTabPage(TabPage::StudyRecords);
            break;
        case 4:
            // The filter goes back to its starting value before the page is written, so an earlier
            // choice does not carry over to this visit.
            p_.state.rightWrongFilter = papers::kAllTestedFilter;
            p_.host.WriteTabPage(TabPage::RightWrongList);
            break;
        case 5:
            p_.host.WriteTabPage(TabPage::RelatedMaterial);
            break;
        case 6:
            p_.host.WriteTabPage(TabPage::Guide);
            break;
        case 7:
            p_.host.Navigate("brw4", server);
            break;
        case 8: {
            p_.host.WriteTabPage(TabPage::Notices);
            const std::string dispgg = common::IniRead(p_.ctx.IniPath(), "xhqset", "dispgg");
            // A missing setting counts as "1"; another value leaves the flag as it was.
            if (dispgg == "1" || dispgg.empty()) p_.state.loadTipsAtStartup = true;
            break;
        }
        case 9:
            p_.host.Navigate("WebBrowser6", p_.ctx.appPath + "/help/zxbzzq.html");
            break;
        default:
            break;
    }
    if (index == 0 || index == 1) s.testPanelActive = true;
}

void FrmMain::Form_Activate() {
    auto& s = p_.ctx.session;
    if (s.resumeQuestion != 0 && !s.paperKey.empty()) {
        // Cleared before the message, so that an activation arriving while it is open does not
        // resume a second time.
        s.resumeQuestion = 0;
        p_.tree.Zjsjselect();
        if (s.studyMode == StudyMode::BankTest && s.resumeLastReached > 1) {
            p_.ctx.prompt.Message("最近做过的试卷名称：\r\n\r\n" + s.paperName +
                                  "\r\n\r\n上次测试您最后做到本试卷的第 " +
                                  std::to_string(s.resumeLastReached) + " 题，此试卷共有 " +
                                  std::to_string(s.paperQuestionCount) + " 题\r\n\r\n" +
                                  "点击确定进入此试卷！");
        }
        s.studyMode = StudyMode::None;
        // The resume becomes an ordinary jump: with resumeLastReached 12 in a paper of 50,
        // jumpToQuestion is 12 and the code below shows question 12.
        s.jumpToQuestion = s.resumeLastReached;
        s.resumeLastReached = 0;
    }
    s.resumeQuestion = 0;
    const int n = s.jumpToQuestion;
    if (n != 0) {
        // This return and the one for a number past the end keep jumpToQuestion, so the next
        // activation looks at it again.
        if (s.paperKey.empty()) return;
        if (n > s.paperQuestionCount) {
            s.strip.status = kPaperDoneStatus;
            return;
        }
        s.strip.status.clear();
        if (n > 0) p_.host.ShowQuestion(n);
        s.strip.nextEnabled = s.TestRunning();
        s.strip.status = s.TestRunning() ? kAnswerStatus : kNoTestStatus;
    }
    s.jumpToQuestion = 0;
}

// Returns the size the window should take: the current one when maximised or when no size is
// remembered (width 0 or less), otherwise the remembered one.
FrmMain::Size FrmMain::Form_Resize(Size current, bool maximised) {
    p_.state.vendorStripsVisible = maximised;
    if (maximised || rememberedSize_.width <= 0) return current;
    return rememberedSize_;
}

void FrmMain::Form_Unload() {
    if (unloaded_) return;
    // Set before the work, so that a second unload, even one raised by UnloadAndClose, does not
    // send the study time twice.
    unloaded_ = true;
    auto& s = p_.ctx.session;
    if (s.studyPeriod.open())
        papers::SendStudyTimeRecord(p_.ctx, s.InstallSerial(), s.questionSubject);
    p_.host.SetOfflineDate(s.cardNumber);
    p_.host.UnloadAndClose();
}

void FrmMain::buttks_Click() {
    papers::buttks_Click(p_.ctx);
    p_.ctx.session.testPanelActive = true;
}

// Both refusals come before any change, so a refused exam neither closes the notice popup nor
// starts a test.
void FrmMain::Command2_Click() {
    auto& s = p_.ctx.session;
    if (PaperHasCompoundKind(p_.ctx.work(), s.paperKey)) {
        p_.ctx.prompt.Message(kCompoundNotSupported);
        return;
    }
    if (!p_.windows.Available(StudyWindow::SimulatedExam)) {
        p_.ctx.prompt.Message(kNotAvailableYet);
        return;
    }
    p_.windows.UnloadNoticePopup();
    p_.ctx.session.keypadOption = false;
    if (!s.TestRunning()) buttks_Click();
    p_.windows.ShowSimulatedExam();
}

void FrmMain::command1_Click() {
    auto& s = p_.ctx.session;
    if (!p_.windows.Available(StudyWindow::AdvancedReview)) {
        p_.ctx.prompt.Message(kNotAvailableYet);
        return;
    }
    p_.windows.UnloadNoticePopup();
    s.paperViewCurrent = false;
    // With the exam clock already on, the test and its progress are kept. Otherwise a test is
    // started first, and a failed start is reported and opens no review window.
    if (!s.examClockOn) {
        if (!platform::ui::ReportFailure(p_.ctx.prompt, p_.ctx.log, papers::Ksksaa(p_.ctx),
                                         papers::kTestStartFailedMessage))
            return;
        s.strip.progressValue = 0;
        s.elapsedDigits = {};
    }
    p_.windows.ShowAdvancedReview();
}

bool FrmMain::Available(Dialog dialog) {
    if (p_.host.DialogAvailable(dialog)) return true;
    p_.ctx.prompt.Message(kNotAvailableYet);
    return false;
}

void FrmMain::Launch(Dialog dialog) {
    const bool needsTest =
        dialog == Dialog::QuestionChooser || dialog == Dialog::Rating || dialog == Dialog::Feedback;
    // A dialog that needs a test is dropped without a message when none is running; an unavailable
    // one is announced by Available.
    if (needsTest && !p_.ctx.session.TestRunning()) return;
    if (!Available(dialog)) return;
    p_.host.OpenDialog(dialog);
}

void FrmMain::xj_Click() {
    if (!Available(Dialog::DisplaySettings)) return;
    p_.host.OpenDialog(Dialog::DisplaySettings);
    const int n = CurrentQuestion();
    if (p_.ctx.session.TestRunning() && n > 0) p_.host.ShowQuestion(n);
}

// Gives 0 for no usable number: empty text, a character that is not a digit, or more than 6
// characters, which keeps n at 999999 or less and clear of overflow. "12" goes 1, then 1 * 10 + 2
// = 12.
int FrmMain::CurrentQuestion() const {
    const std::string& text = p_.ctx.session.questionNumberText;
    if (text.empty() || text.size() > 6) return 0;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace tavlen::shell

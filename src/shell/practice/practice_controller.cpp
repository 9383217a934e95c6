/*
 * Runs one paper as pages of questions: a tree click or the paper already in the session leads to
 * ksks, which checks and loads it, draws page 1 and starts the timing. Paging, display changes and
 * hand-in then work on practice_, which the page renderer shares, and do nothing while kindSummary
 * is empty. Two timer ticks drive the idle rule and the background checks. Study time is recorded
 * through CloseStudyPeriod, which has to run before the period's start is cleared.
 */
#include "shell/practice/practice_controller.h"

#include "common/settings/ini_file.h"
#include "common/util/numeric_value.h"
#include "pages/keypad/saved_keypad_option.h"
#include "papers/answer_sheet.h"
#include "papers/classified_paper.h"
#include "papers/composition.h"
#include "papers/current_paper.h"
#include "papers/paper_tables.h"
#include "papers/study_records.h"
#include "papers/study_time.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"
#include "shell/base/resume_message.h"

namespace tavlen::shell {

namespace {
constexpr const char* kStartError = "试卷数据读取出错，请重试！";
}  // namespace

FrmTkLx::FrmTkLx(const PracticeWindowParts& parts)
    : p_(parts), renderer_(parts.ctx, parts.display, parts.codec, parts.capture, practice_) {}

// loaded_ is true here only when Form_Unload did not run after a load; the capture must then drop
// its pointer to the page before this window is gone.
FrmTkLx::~FrmTkLx() {
    if (loaded_) p_.capture.SetPracticePage(nullptr);
    host_.Release();
}

bool FrmTkLx::Form_Load() {
    papers::TestSession& s = p_.ctx.session;
    state_.caption = "Tavlen系统" + p_.versionText + "（题库练习）（分页显示，每页20题，不计时间）";
    if (!s.subjects.empty()) state_.subjects = s.subjects;
    p_.page.Navigate("about:blank");
    // Without a page host the load stops before anything is registered, so loaded_ stays false and
    // no later cleanup touches the capture.
    if (!host_.Init(p_.page)) {
        p_.ctx.prompt.Message(kHostError);
        return false;
    }
    host_.AddObject("CT", ct_);
    pages::BindAnswerCapture(ct_, p_.capture);
    // The icon row of every question: mark, note, feedback and ratings.
    BindQuestionDialogCommands(ct_, p_.ctx, p_.dialogs);
    p_.capture.SetPracticePage(&p_.page);
    loaded_ = true;
    s.practiceWindowOpen = true;
    // An empty summary keeps paging and hand-in inactive until ksks has loaded a paper.
    practice_.kindSummary.clear();
    practice_.scriptText = p_.script.Text();
    std::string subject = s.questionSubject;
    if (subject.empty() && !s.subjects.empty()) subject = s.subjects.front();
    xskm_Click(subject);

    if (s.paperKey.empty()) return true;
    if (!ksks()) return false;
    // A position of 0 or 1 needs no message or jump, since ksks has already drawn page 1. At 20
    // questions a page, question 45 leads to page 3.
    if (s.resumeLastReached >= 2) {
        p_.ctx.prompt.Message(ResumeMessage(s));
        // The page that holds the question reached.
        const int page = pages::PageOfQuestion(s.resumeLastReached);
        if (page != 1) Combo1_Click(page);
    }
    s.resumeLastReached = 0;
    return true;
}

void FrmTkLx::Form_Activate() {
    if (p_.hideMain) p_.hideMain();
}

void FrmTkLx::Form_Unload() {
    papers::TestSession& s = p_.ctx.session;
    s.keypadOption = pages::SavedKeypadOption(p_.ctx.IniPath());
    // The record is sent while the period is still open; clearing the start first would lose the
    // time.
    CloseStudyPeriod();
    s.studyPeriod.start.clear();
    s.examClockOn = false;
    s.practiceWindowOpen = false;
    host_.Release();
    if (loaded_) p_.capture.SetPracticePage(nullptr);
    loaded_ = false;
    practice_.checkTimerOn = false;
    state_.idleRuleOn = false;
    if (p_.showMain) p_.showMain();
}

void FrmTkLx::CloseStudyPeriod() {
    papers::TestSession& s = p_.ctx.session;
    if (s.studyPeriod.open())
        papers::SendStudyTimeRecord(p_.ctx, s.InstallSerial(), s.questionSubject);
}

// Only the tree and the saved default change here. The running paper and the session's question
// subject stay until a paper is clicked in the new tree. An empty subject just clears the tree and
// leaves the default alone.
void FrmTkLx::xskm_Click(const std::string& subject) {
    state_.subject = subject;
    state_.tree.clear();
    if (subject.empty()) return;
    state_.tree = BuildPracticeTree(p_.ctx.bank(), p_.ctx.work(), subject);
    // The subject chosen becomes the default one; a settings file that cannot be written keeps
    // the old default, which is worth a log line only.
    if (Status saved = common::IniWrite(p_.ctx.IniPath(), "xhqset", "mrkm", subject); !saved)
        p_.ctx.log.Write("mrkm", saved.error());
}

void FrmTkLx::trv_Click(const std::string& key) {
    papers::TestSession& s = p_.ctx.session;
    // Category keys begin with "Root_", so this test skips categories as well as top-level nodes.
    if (key.empty() || key.rfind("Root", 0) == 0) return;
    const PracticeTreeNode* node = nullptr;
    const PracticeTreeNode* parent = nullptr;
    for (const auto& n : state_.tree)
        if (n.key == key) node = &n;
    if (!node) return;
    for (const auto& n : state_.tree)
        if (n.key == node->parentKey) parent = &n;
    std::string paper;
    if (key.rfind("H_", 0) == 0) {
        s.paperViewCurrent = false;
        if (!parent || node->text == s.paperKey) return;
        // A stored paper's key is its root's text joined to its name: "A1" under "综合试卷" gives
        // "综合试卷_A1".
        paper = parent->text + "_" + node->text;
    } else if (key.rfind("K_", 0) == 0) {
        // The chapter's key without "K_" forms the provisional paper key, so "K_数学_单选_第一章_0" gives
        // "数学_单选_第一章_0_分类试卷". A non-empty result of Zjsjlx replaces it below.
        paper = key.substr(2) + "_分类试卷";
        if (paper == s.paperKey) return;
        const std::string composed = papers::Zjsjlx(p_.ctx, key);
        if (!composed.empty()) paper = composed;
        s.paperViewCurrent = false;
    } else {
        return;
    }
    // ksks reads the paper key from the session, so the new key is set first and the old one put
    // back when the start fails; the session then still names the paper on the page.
    const std::string previous = s.paperKey;
    papers::SetCurrentPaper(p_.ctx, paper);
    s.questionSubject = state_.subject;
    if (!ksks()) papers::SetCurrentPaper(p_.ctx, previous);
}

// Everything that may refuse the paper (counting, the per-kind counts, filling the answer sheet)
// comes before practice_ is touched, so a false return leaves the page and paging of the running
// practice as they were.
bool FrmTkLx::ksks() {
    papers::TestSession& s = p_.ctx.session;
    platform::db::Database& work = p_.ctx.work();
    const std::string key = s.paperKey;
    const auto counted = papers::CountPaperRows(work, key);
    if (!platform::ui::ReportFailure(p_.ctx.prompt, p_.ctx.log, counted, kStartError)) return false;
    const int total = ClampInteger<int>(*counted, 0, 1 << 20);
    if (total == 0) {
        p_.ctx.prompt.Message(kPracticeEmptyPaper);
        return false;
    }
    if (s.kindOrder.empty()) (void)papers::TxFzA(p_.ctx);
    // Kinds without questions are left out: 5 of 单选 and 3 of 判断 give "单选5题、判断3题、 共计8题". The total
    // is appended in any case, so the text is never empty and can serve as the sign of a loaded
    // paper.
    std::string summary;
    for (const std::string& kind : s.kindOrder) {
        auto c = papers::CountPaperRowsOfKind(work, key, kind);
        if (!platform::ui::ReportFailure(p_.ctx.prompt, p_.ctx.log, c, kStartError)) return false;
        const std::int64_t n = *c;
        if (n > 0) summary += kind + std::to_string(n) + "题、";
    }
    summary += " 共计" + std::to_string(total) + "题";

    // The answer sheet holds the new paper whole, or the old one stays.
    const auto filled = papers::FillAnswerSheet(p_.ctx, key, papers::SheetStart::Practice);
    if (!platform::ui::ReportFailure(p_.ctx.prompt, p_.ctx.log, filled, kStartError)) return false;
    // Another paper closes the period of the last one.
    CloseStudyPeriod();
    practice_.kindSummary = summary;
    s.SizeQuestionArrays(total);
    // The paper is practised also when it cannot be listed among the recent papers.
    (void)platform::ui::ReportFailure(p_.ctx.prompt, p_.ctx.log, papers::Zjsjadd(p_.ctx, key),
                                      kStartError);
    practice_.page = 1;
    Render();
    // With the start cleared, the next call opens a new period for this paper instead of carrying
    // on the previous one.
    s.studyPeriod.start.clear();
    papers::OpenStudyPeriodIfClosed(p_.ctx);
    s.questionStintStart = p_.ctx.clock.Now();
    practice_.pageShownAt = p_.ctx.clock.Now();
    practice_.checkTimerOn = true;
    practice_.checksDone = 0;
    // Pages are counted after Render, from the questionTotal in the practice_ shared with the
    // renderer; this class does not set that field itself.
    practice_.pageCount = pages::PracticePagesOf(practice_.questionTotal);
    state_.pages.clear();
    for (int i = 1; i <= practice_.pageCount; ++i) state_.pages.push_back(std::to_string(i));
    practice_.pageBoxText = std::to_string(practice_.page);
    return true;
}

void FrmTkLx::Render() {
    renderer_.infoToWeb_zwb(p_.page, pages::kPracticePageSize);
}

void FrmTkLx::ShowPage(int page) {
    practice_.page = page;
    Render();
}

void FrmTkLx::XPbutton1_Click() {
    if (practice_.kindSummary.empty()) return;
    ShowPage(1);
}

void FrmTkLx::XPButton11_Click() {
    if (practice_.kindSummary.empty()) return;
    if (practice_.page <= 1) {
        // Page 1 is already drawn, so only the message is shown.
        practice_.page = 1;
        p_.ctx.prompt.Message(kPracticeFirstPage);
        return;
    }
    ShowPage(practice_.page - 1);
}

void FrmTkLx::XPButton12_Click() {
    if (practice_.kindSummary.empty()) return;
    if (practice_.page + 1 > practice_.pageCount) {
        p_.ctx.prompt.Message(kPracticeLastPage);
        return;
    }
    ShowPage(practice_.page + 1);
}

void FrmTkLx::XPButton10_Click() {
    if (practice_.kindSummary.empty()) return;
    // The lower bound keeps the page number at 1 or more even if the page count comes out as 0.
    ShowPage(std::max(1, pages::PracticePagesOf(practice_.questionTotal)));
}

// Also used by Form_Load to resume, which works only after ksks has set both the summary and
// pageCount. Numbers outside 1 to pageCount are ignored.
void FrmTkLx::Combo1_Click(int page) {
    if (practice_.kindSummary.empty()) return;
    if (page < 1 || page > practice_.pageCount) return;
    ShowPage(page);
}

void FrmTkLx::XPButton2_Click() {
    if (p_.displayDialog) p_.displayDialog();
    // Redrawn after the dialog returns, so the page picks up changed display settings.
    if (!practice_.kindSummary.empty()) Render();
}

void FrmTkLx::XPbutton3_Click() {
    if (p_.calculator) p_.calculator();
}

void FrmTkLx::Timer1_Tick() {
    papers::TestSession& s = p_.ctx.session;
    if (!state_.idleRuleOn) return;
    s.idleLimitSeconds = 300;
    if (!s.questionStintStart) return;
    const auto idle = std::chrono::duration_cast<std::chrono::seconds>(p_.ctx.clock.Now() -
                                                                       *s.questionStintStart);
    // At 299 seconds nothing happens; at 300 the study time is recorded. The rule then switches
    // itself off, so later ticks do not record the same period again.
    if (idle.count() < s.idleLimitSeconds) return;
    CloseStudyPeriod();
    s.questionStintStart.reset();
    state_.idleRuleOn = false;
}

void FrmTkLx::Timer2_Tick() {
    // The check runs in the background; its outcome is applied here, and a tick that comes while
    // it is under way is skipped.
    if (p_.check.PollBackgroundCheck()) return;
    if (!practice_.checkTimerOn || !practice_.pageShownAt) return;
    const auto since = std::chrono::duration_cast<std::chrono::seconds>(p_.ctx.clock.Now() -
                                                                        *practice_.pageShownAt);
    // One question every 10 seconds from the moment the page was shown; a tick that comes
    // late still checks the questions whose time has passed.
    while (practice_.checkTimerOn && since.count() >= 10LL * practice_.checksDone) {
        // On page 1 with 20 questions a page, checksDone 0 gives number 0, which is skipped;
        // question 1 is due after 10 seconds and question 20 after 200, where the timer stops. A
        // paper of 8 questions stops it at question 8.
        const int q = (practice_.page - 1) * pages::kPracticePageSize + practice_.checksDone;
        ++practice_.checksDone;
        // Only numbers of the running paper are checked.
        if (q >= 1 && q <= practice_.questionTotal) p_.check.StartBackgroundCheck(q);
        if (q >= practice_.page * pages::kPracticePageSize || q >= practice_.questionTotal)
            practice_.checkTimerOn = false;
        // The next question waits for a tick after this check.
        if (p_.check.PollBackgroundCheck()) return;
    }
}

void FrmTkLx::XPButton13_Click() {
    papers::TestSession& s = p_.ctx.session;
    if (practice_.kindSummary.empty()) return;
    if (!p_.ctx.prompt.YesNo(kPracticeHandInQuestion, "提示")) return;
    CloseStudyPeriod();
    papers::MainHandIn& h = p_.handIn;
    // Declared outside the transaction's block because the result pages need the score after the
    // commit.
    Result<papers::ScoreSummary> score = Error{""};
    {
        platform::db::Transaction tx(p_.ctx.work());
        score = papers::PaperScoring(p_.ctx.work(), s.paperKey, h.points());
        // Each step runs only if the one before it succeeded, so done carries the first error and
        // a failure leaves the block without a commit. The window then stays open.
        Status done = score ? h.Zwmx() : Status(Error{score.error()});
        if (done) done = h.AddScoreRow(*score);
        if (done) done = tx.Commit();
        if (!platform::ui::ReportFailure(p_.ctx.prompt, p_.ctx.log, done,
                                         papers::kResultErrorMessage))
            return;
    }
    // Switched off before the result pages are filled, so an idle tick cannot record the period a
    // second time.
    state_.idleRuleOn = false;
    h.Gridaa();
    h.TkcsCjdisp(*score);
    h.Gridaa_cjb();
    if (s.TestRunning()) {
        s.examClockOn = false;
        s.strip.startEnabled = true;
        s.strip.handInEnabled = false;
        s.examWindowNoExam = true;
    }
    // Closing leads to Form_Unload, which calls CloseStudyPeriod again; the cleared start keeps it
    // from sending a second record.
    s.studyPeriod.start.clear();
    if (p_.close) p_.close();
}

}  // namespace tavlen::shell

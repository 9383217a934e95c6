/*
 * Carries out page commands by choosing which paper key the session holds, changing that paper's
 * rows in the work file, and then opening it. A paper is opened in one of two ways: Start calls
 * Ksksaa at once, while RequestResume leaves it to the main window, which works from the session's
 * resume values. Neither call is given a key, so the right paper has to be current and the session
 * values set beforehand. The redo commands share Derived, and both ways of clearing answers share
 * ClearAnswers.
 */
#include "papers/paper_commands.h"

#include <cmath>

#include "common/util/numeric_value.h"
#include "papers/current_paper.h"
#include "papers/paper_key.h"
#include "papers/right_wrong_rebuild.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"

namespace tavlen::papers {

namespace {
constexpr size_t kSuffixChars = 5;  // "_" and the four-character word

bool IsDerived(std::string_view key) {
    return PaperKeyEndsWith(key, kWrongWord) || PaperKeyEndsWith(key, kUndoneWord);
}
}  // namespace

std::string DerivedPaperKey(std::string_view key, std::string_view word) {
    if (key.empty()) return "";
    if (PaperKeyEndsWith(key, word)) return std::string(key);
    // The other word is stripped first, so the two words do not stack: "X_错题试卷" asked for 未做试题
    // gives "X_未做试题", not "X_错题试卷_未做试题".
    return BasePaperKey(key) + "_" + std::string(word);
}

std::string BasePaperKey(std::string_view key) {
    return IsDerived(key) ? DropLastChars(key, kSuffixChars) : std::string(key);
}

namespace {

// The candidate's answers of the current paper (its base paper) cleared: the study records'
// last answers, the answer sheet's judgements (and, without asking, its typed answers) and the
// recent paper's resume point.
Status ClearAnswers(PapersContext& ctx, bool asking) {
    auto& s = ctx.session;
    // The switch to the base paper happens outside the transaction, so the base paper stays
    // current even when clearing fails. The key is read back after the switch, so that the
    // statements below address the base paper.
    papers::SetCurrentPaper(ctx, BasePaperKey(s.paperKey));
    const std::string key = s.paperKey;
    return platform::db::Transact(ctx.work(), [&](platform::db::Database& work) -> Status {
        auto ids = work.Query("SELECT 标识 FROM 测试表 WHERE 卷号 = ? ORDER BY 题号", {key});
        TRY(ids);
        for (const auto& r : *ids)
            TRY(work.Execute("UPDATE xjjhb SET ksda = '' WHERE km = ? AND bs = ? AND kh = ?",
                             {s.currentQuestionSubject, r[0].asText(), s.cardNumber}));
        // The question count is both the upper bound of the answer sheet rows and the length of
        // the placeholder string below. With no questions the range 1..0 matches no row.
        const auto n = static_cast<std::int64_t>(ids->size());
        TRY(work.Execute(std::string("UPDATE 输入表 SET 正确项 = '未做'") +
                             (asking ? "" : ", 输入答案 = ''") +
                             " WHERE 卷号 = ? AND 题号 >= 1 AND 题号 <= ?",
                         {key, n}));
        // After asking, the recent paper gets one "_" per question, for example "___" for three;
        // without asking it gets an empty string.
        TRY(papers::ClearRecentPaperAnswers(
            work, key, asking ? std::string(static_cast<size_t>(n), '_') : std::string()));
        return Ok();
    });
}

}  // namespace

Status ClearPaperAnswers(PapersContext& ctx) {
    // A failed clear returns here, leaving jumpToQuestion as it was.
    TRY(ClearAnswers(ctx, false));
    ctx.session.jumpToQuestion = 1;
    return Ok();
}

void PaperCommands::Start() {
    (void)platform::ui::ReportFailure(ctx_.prompt, ctx_.log, papers::Ksksaa(ctx_),
                                      kTestStartFailedMessage);
}

// Makes the derived paper current, has Ctcz or Wzst fill its rows, and starts it if there are any.
// Failure or zero rows puts the session back on a base paper, so that no empty paper is left
// current.
void PaperCommands::Derived(std::string_view word, const char* noneMessage) {
    auto& s = ctx_.session;
    if (s.paperKey.empty()) return;
    const std::string derived = DerivedPaperKey(s.paperKey, word);
    papers::SetCurrentPaper(ctx_, derived);
    const auto written =
        word == kWrongWord ? Ctcz(ctx_.work(), derived) : Wzst(ctx_.work(), derived);
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log, written, kRebuildFailedMessage) ||
        *written == 0) {
        // Tells the two cases apart: a failed rebuild has already been reported, so the "none"
        // message is shown for a successful rebuild with zero rows.
        if (written) ctx_.prompt.Message(noneMessage);
        // Goes back to the base key, not to the key the command began with: started on "X_错题试卷", a
        // search for undone questions that finds none leaves "X" current.
        papers::SetCurrentPaper(ctx_, DropLastChars(derived, kSuffixChars));
        return;
    }
    // The derived paper starts afresh: its old recent entry goes.
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log,
                                     papers::DeleteRecentPaper(ctx_.work(), derived),
                                     kTestStartFailedMessage))
        return;
    Start();
}

void PaperCommands::ctcza() {
    Derived(kWrongWord, "没有做错的试题！");
}

void PaperCommands::CtWzst() {
    Derived(kUndoneWord, "没有未做的试题！");
}

void PaperCommands::czbsj() {
    auto& s = ctx_.session;
    if (s.paperKey.empty()) return;
    // A key ending in 未做试题 is not cut, so such a paper restarts as itself.
    if (PaperKeyEndsWith(s.paperKey, kWrongWord))
        papers::SetCurrentPaper(ctx_, DropLastChars(s.paperKey, kSuffixChars));
    Start();
}

void PaperCommands::zwmxdisp() {
    windows_.ShowRightWrongPanel();
    handIn_.Gridaa();
}

void PaperCommands::czsj() {
    // The test state is checked first, so the user is not asked when no test is running.
    if (!ctx_.session.TestRunning() || !ctx_.prompt.YesNo(kClearQuestion)) return;
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log, ClearAnswers(ctx_, true),
                                     kClearFailedMessage))
        return;
    // Set after the clear has been committed and before the resume request, because the main
    // window takes its starting question from these values.
    ctx_.session.resumeQuestion = 1;
    ctx_.session.jumpToQuestion = 1;
    windows_.RequestResume();
}

Status PaperCommands::czsj2() {
    return ClearPaperAnswers(ctx_);
}

// The list is read again on each call, so n counts in the order RecentPapers returns now.
void PaperCommands::zjsj(int n) {
    auto papers = RecentPapers(ctx_.work());
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log, papers, kTestStartFailedMessage))
        return;
    // n < 1 is tested before the cast, since a negative n would turn into a huge size_t.
    if (n < 1 || static_cast<size_t>(n) > papers->size()) return;
    const RecentPaper& p = (*papers)[static_cast<size_t>(n - 1)];
    auto& s = ctx_.session;
    papers::SetCurrentPaper(ctx_, p.key);
    if (p.resumePoint.empty()) {
        s.resumeQuestion = 1;
    } else {
        // A resume point of 0 or below would never open the paper: start at question 1.
        const int a = ClampToWhole<int>(std::nearbyint(common::NumericValue(p.resumePoint)), 1);
        // The three positions get the same whole number, at least 1: "7" gives 7, "0" gives 1. The
        // count below is held at 0 or more.
        s.resumeQuestion = s.jumpToQuestion = s.resumeLastReached = a;
        s.paperQuestionCount =
            common::ClampedNumericValue<int>(p.count, 0, std::numeric_limits<int>::max());
    }
    windows_.RequestResume();
}

}  // namespace tavlen::papers

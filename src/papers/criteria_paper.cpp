/*
 * Builds exam papers from questions picked by stars, essential marks, wrong counts, a keyword, a
 * practice state or a chapter. The click handlers check what was typed or chosen, call AbandonTest
 * and start a compose function. That function opens a Composition, gathers questions into the
 * scratch paper, lets SJZL2 or SJZL2_ctcz finish it under a rule word and serial, lists the result
 * and commits. Returning before Commit drops the database work, but session and panel fields
 * changed on the way must be put back by hand. Criteria on 星级, 精华 or 错次 need XjjhUpdate first,
 * since those columns hold one card's marks at a time.
 */
#include "papers/criteria_paper.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>

#include "common/util/numeric_value.h"
#include "common/util/text_chars.h"
#include "papers/composition.h"
#include "papers/keyword_search.h"
#include "papers/paper_key.h"
#include "papers/question_id.h"
#include "papers/smart_paper.h"
#include "papers/study_records.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"

namespace tavlen::papers {

std::optional<CountCondition> ParseCountCondition(std::string_view text) {
    // Blanks around the operator and the number are not part of the condition.
    text = common::textchars::TrimBlanks(text);
    // Text made of blanks only also ends here; the prompt of XPButton14_Click announces this
    // default of at least one wrong answer.
    if (text.empty()) return CountCondition{">=", 1};
    // Two-character operators first, so that ">=1" is not read as ">" and "=1".
    static constexpr std::array<std::string_view, 6> kOperators = {">=", "<=", "<>", ">", "<", "="};
    // The first operator that fits decides, and no later one is tried. " >= 3 " is trimmed to ">=
    // 3", ">=" fits, the rest trims to "3" and the result is {">=", 3}. A bare "3" fits no
    // operator and falls through to nullopt.
    for (std::string_view op : kOperators) {
        if (!text.starts_with(op)) continue;
        const std::string_view number = common::textchars::TrimBlanks(text.substr(op.size()));
        // An operator without a number, such as ">", and a negative count, such as ">-1", are
        // refused before any parsing.
        if (number.empty() || number.front() == '-') return std::nullopt;
        const auto n = common::WholeNumberText(number, 0);
        if (!n) return std::nullopt;
        return CountCondition{std::string(op), *n};
    }
    return std::nullopt;
}

namespace {

constexpr const char* kTitle = "提示";

// Reports a failed composition once; the detail goes to the log only.
void ReportFailure(PapersContext& ctx, const std::string& what, const std::string& error,
                   const std::string& message) {
    ctx.log.Write(what, error);
    // With an empty message the failure stays off the screen and the log entry is its only trace;
    // XPButton2_Click relies on this.
    if (!message.empty()) ctx.prompt.Message(message, kTitle);
}

// The category check of the criteria buttons: without a category the status line asks for one
// and the category box is shown red.
bool CategoryChosen(PaperPanel& panel) {
    // The flag is set anew on each call, so a valid choice also clears the red left by an earlier
    // attempt. The status text is touched only when the check fails.
    panel.categoryAlert = common::textchars::TrimBlanks(panel.category).empty();
    if (panel.categoryAlert) panel.status = "请选择类别！";
    return !panel.categoryAlert;
}

// One criterion of the common frame of the star, essential, error-count and all-wrong buttons.
struct Criterion {
    std::string mark{};    // the marks copied first: "xj", "jh" or "cc"
    std::string clause{};  // the condition on 题库表, values bound
    platform::db::Params params{};
    std::string rule{};          // the finishing rule word
    std::string extra{};         // the finishing extra text
    std::string noneMessage{};   // nothing collected
    std::string emptyMessage{};  // nothing left after finishing
    std::string doneMessage{};
    std::string failMessage{};  // a failed read or write ("" = silent)
};

// What the finishing stage is given.
struct Finishing {
    std::string extra;
    int serial = 0;
    std::string rule;
    RuleNames names;
};

// Finishes the scratch paper, lists it and commits the composition. An empty paper shows
// emptyMessage and is neither listed nor the paper to start.
Result<bool> FinishAndList(PapersContext& ctx, PaperPanel& panel, Composition& composition,
                           const Finishing& f, const std::string& emptyMessage) {
    // The session key and the status line live in memory, so rolling back the database does not
    // restore them. Both are saved before SJZL2 runs, to be put back when the paper turns out
    // empty.
    const std::string before = ctx.session.composedPaperKey;
    const std::string statusBefore = panel.status;
    auto count = papers::SJZL2(ctx, panel, std::string(kScratchPaperKey), f.extra, f.serial, f.rule,
                               f.names);
    if (!count) return Error{count.error()};
    if (*count == 0) {
        // The empty paper is rolled back: the status line does not announce it.
        ctx.session.composedPaperKey = before;
        panel.status = statusBefore;
        ctx.prompt.Message(emptyMessage, kTitle);
        return false;
    }
    // The key is rebuilt from the same rule, extra text, serial and names that SJZL2 was given, so
    // the listed name and category belong to the paper just finished.
    const std::string key = FinalPaperKey(f.rule, f.extra, f.serial, f.names).value_or("");
    if (auto s = ListComposedPaper(ctx.work(), NameOfPaperKey(key), CategoryOfPaperKey(key)); !s)
        return Error{s.error()};
    // Listing comes before the commit so that the paper and its list entry appear together or not
    // at all. If the commit fails, the old key returns, since the session must not point to a
    // paper that was not stored.
    if (auto s = composition.Commit(); !s) {
        ctx.session.composedPaperKey = before;
        return Error{s.error()};
    }
    return true;
}

// Collects, finishes and lists the paper of a criterion in one transaction.
Result<bool> ComposeCriterion(PapersContext& ctx, PaperPanel& panel, const Criterion& c) {
    // Opened before any work, so that each early return below leaves the composition uncommitted.
    Composition composition(ctx);
    // The clause of the criterion reads the working columns, so the marks must be copied before
    // the search. In the other order the search would see the marks of an earlier run or of
    // another card.
    if (auto s = papers::XjjhUpdate(ctx, c.mark, panel.subject); !s) return Error{s.error()};
    auto rows = SubjectQuestions(ctx, panel.subject, papers::ListToSql(panel), c.clause, c.params);
    if (!rows) return Error{rows.error()};
    if (rows->empty()) {
        ctx.prompt.Message(c.noneMessage, kTitle);
        return false;
    }
    if (auto s = AppendScratchRows(ctx.work(), *rows, true); !s) return Error{s.error()};
    const RuleNames names = RuleNamesOf(panel);
    // Turns a candidate serial into the full paper key, which lets TakePaperSerial judge a number
    // by the key it would produce under this rule and extra text.
    auto keyOf = [&](int n) { return FinalPaperKey(c.rule, c.extra, n, names).value_or(""); };
    auto serial = TakePaperSerial(ctx, keyOf);
    if (!serial) return Error{serial.error()};
    return FinishAndList(ctx, panel, composition, {c.extra, *serial, c.rule, names},
                         c.emptyMessage);
}

// Runs a composition with the panel disabled and sorts its three outcomes. An error is logged and
// shown with failMessage, false means the composition has already told the user why there is no
// paper, and true refreshes the display and shows doneMessage.
void RunCriterion(PapersContext& ctx, PaperPanel& panel, const Criterion& c) {
    panel.enabled = false;
    auto done = ComposeCriterion(ctx, panel, c);
    panel.progressVisible = false;
    if (!done) {
        ReportFailure(ctx, "criteria paper", done.error(), c.failMessage);
    } else if (*done) {
        papers::sj_Disp(ctx, panel);
        ctx.prompt.Message(c.doneMessage, kTitle);
    }
    // Reached on all three outcomes, because failures arrive as values; an early return added
    // above would leave the panel disabled.
    panel.enabled = true;
}

// Makes a paper of the questions whose stem holds the keyword. The search gathers ids only,
// limited by the kind shares and the chosen chapters; the full rows are read afterwards for the
// ids that were kept.
Result<bool> ComposeKeyword(PapersContext& ctx, PaperPanel& panel,
                            const common::BankTextCodec& codec, const std::string& keyword) {
    Composition composition(ctx);
    // The size of the subject serves twice: as the length of the progress bar, with 1 as the least
    // value for an empty subject, and as the measure for the number of search threads.
    auto questions = ctx.dbs.bankMemo.SubjectCount(ctx.bank(), panel.subject);
    if (!questions) return Error{questions.error()};
    panel.progressVisible = true;
    panel.progressMax =
        ClampToWhole<int>(static_cast<double>(std::max<std::int64_t>(1, *questions)), 1);
    // Of the first kMaxKeywordHits hits, the finishing stage takes the first ts of each included
    // kind that lie in the chosen chapters: only those are written to the scratch paper (the
    // rest would be deleted unread), and the search ends once every kind has its share.
    std::map<std::string, int, std::less<>> left;
    // A kind that appears twice in the settings keeps its larger count: 5 and 8 give 8. Because a
    // new map entry starts at 0, a negative count ends as 0 and cannot lower the total in wanted.
    for (const auto& k : ReadKindSettings(ctx.work(), KindSettingOrder::ById))
        if (k.included) left[k.kind] = std::max(left[k.kind], k.count);
    std::int64_t wanted = 0;
    for (const auto& [kind, count] : left) wanted += count;
    const auto& chosen = panel.chosenChapters;
    std::size_t hits = 0;
    std::vector<std::int64_t> kept;
    // Handles one hit and answers whether the search should go on. Each hit counts, but only one
    // with an open share and a fitting chapter is kept. With shares of 2 and 1, wanted starts at
    // 3, and the third kept hit brings it to 0 and ends the search.
    const auto take = [&](const KeywordHit& h) {
        ++hits;
        const auto kind = left.find(h.kind);
        if (kind != left.end() && kind->second > 0 &&
            (chosen.empty() ||
             std::find(chosen.begin(), chosen.end(), h.chapter) != chosen.end())) {
            --kind->second;
            --wanted;
            kept.push_back(h.id);
        }
        return hits < kMaxKeywordHits && wanted > 0;
    };
    // The stems are enciphered: they are deciphered and searched here, so the keyword never
    // reaches a query.
    auto rows = ctx.bank().Prepare(kKeywordRowsSql);
    if (!rows) return Error{rows.error()};
    rows->Bind(1, panel.subject);
    // An exception from the search becomes an ordinary error here. If it escaped, XPButton8_Click
    // would skip the lines that hide the progress bar and enable the panel again.
    try {
        TRY(ForEachKeywordHit(*rows, codec, keyword, KeywordSearchThreads(*questions), take));
    } catch (const std::exception& e) {
        return Error{std::string("keyword search: ") + e.what()};
    }
    // The test is on hits, not on kept: a keyword that occurs only in other kinds or chapters was
    // found all the same, so it does not get the not-found message and goes on with an empty list.
    if (hits == 0) {
        ctx.prompt.Message("(" + keyword + ")--此知识点在题库中未找到或您输入的词汇不正确!",
                           kTitle);
        panel.status = "此知识点在题库中不存在!";
        return false;
    }
    const RuleNames names = RuleNamesOf(panel);
    // The serial is chosen with the same rule word, keyword and names that SJZL2 receives below;
    // if they differed, the number would be picked for another key.
    auto serial = TakePaperSerial(
        ctx, [&](int n) { return FinalPaperKey("关键字", keyword, n, names).value_or(""); });
    if (!serial) return Error{serial.error()};
    // Only the questions kept are read whole.
    auto keptRows = QuestionsById(ctx, kept);
    if (!keptRows) return Error{keptRows.error()};
    if (auto s = AppendScratchRows(ctx.work(), *keptRows); !s) return Error{s.error()};
    auto count =
        papers::SJZL2(ctx, panel, std::string(kScratchPaperKey), keyword, *serial, "关键字", names);
    if (!count) return Error{count.error()};
    panel.progressValue = panel.progressMax;
    if (*count == 0) {
        if (auto s = composition.Commit(); !s) return Error{s.error()};
        return false;
    }
    // The list name is composed from the keyword, the subject and the serial rather than taken
    // from the paper key, and the category is a fixed one for keyword papers.
    const std::string name = ComposedPaperName("关键字-" + keyword, panel.subject, *serial);
    if (auto s = ListComposedPaper(ctx.work(), name, "知识点试卷"); !s) return Error{s.error()};
    if (auto s = composition.Commit(); !s) return Error{s.error()};
    papers::sj_Disp(ctx, panel);
    // For the keyword ETF and serial 3 the text ends in "-(关键字-ETF)3已生成!", preceded by the
    // category. It is set after the commit, so it announces a stored paper.
    panel.status =
        panel.category + "-(关键字-" + keyword + ")" + std::to_string(*serial) + "已生成!";
    ctx.prompt.Message(panel.status, kTitle);
    return true;
}

// Rebuilds the one redo paper of a subject. The serial is fixed at 0, so the key depends on the
// subject alone and the earlier paper under that key has to go before the new one is written.
Result<bool> ComposeRedo(PapersContext& ctx, PaperPanel& panel, const std::string& subject,
                         const std::vector<std::string>& categories) {
    const RuleNames names{.subject = subject};
    const std::string key = FinalPaperKey("错题重做", "", 0, names).value_or("");
    Composition composition(ctx);
    auto& work = ctx.work();
    // The questions and the list entry of the old paper are removed inside the composition, so a
    // later error brings both back.
    if (auto d = work.Execute("DELETE FROM 测试表 WHERE 卷号 = ?", {key}); !d)
        return Error{d.error()};
    if (auto d = work.Execute("DELETE FROM 试卷表 WHERE 试卷名称 = ? AND 试卷类别 = ?",
                              {NameOfPaperKey(key), CategoryOfPaperKey(key)});
        !d)
        return Error{d.error()};
    if (auto s = papers::XjjhUpdate(ctx, "cc", subject); !s) return Error{s.error()};
    std::vector<platform::db::Row> rows;
    // Without a chosen category no query is made; rows stays empty and the call ends like one that
    // found no wrong answers.
    if (!categories.empty()) {
        std::string clause = "错次 >= 1 AND 类别 IN (";
        platform::db::Params params;
        // Adds one placeholder per category and binds the names in the same order: two categories
        // give "类别 IN (?, ?)". The names never become part of the SQL text.
        for (size_t i = 0; i < categories.size(); ++i) {
            clause += i ? ", ?" : "?";
            params.emplace_back(categories[i]);
        }
        // An empty chapter condition is passed, so the chapters chosen on the panel do not narrow
        // the redo paper.
        auto found = SubjectQuestions(ctx, subject, ChapterCondition{}, clause + ")", params);
        if (!found) return Error{found.error()};
        rows = std::move(*found);
    }
    const std::string about = "当前选择的科目（" + subject + "）所选类别下";
    if (rows.empty()) {
        ctx.prompt.Message(about + "没有做错的试题！", kTitle);
        // Committed although nothing was found, so that the removal of the outdated redo paper
        // lasts.
        if (auto s = composition.Commit(); !s) return Error{s.error()};
        return false;
    }
    // The number shown is what the search found. The finishing stage runs later and may take
    // fewer, even none.
    ctx.prompt.Message(about + "共有 " + std::to_string(rows.size()) +
                           " 道做错过的试题，\r\n\r\n点击[确定]将打开此错题试卷！",
                       kTitle);
    if (auto s = AppendScratchRows(work, rows, true); !s) return Error{s.error()};
    const std::string before = ctx.session.composedPaperKey;
    auto count =
        papers::SJZL2_ctcz(ctx, panel, std::string(kScratchPaperKey), "", 0, "错题重做", names);
    if (!count) return Error{count.error()};
    // Only a paper with questions is listed, but the commit below follows in both cases, which
    // again makes the removal of the old paper final.
    if (*count > 0) {
        if (auto s = ListComposedPaper(work, NameOfPaperKey(key), CategoryOfPaperKey(key)); !s)
            return Error{s.error()};
    } else {
        // No kind takes a question: there is no paper to open.
        ctx.session.composedPaperKey = before;
    }
    if (auto s = composition.Commit(); !s) {
        ctx.session.composedPaperKey = before;
        return Error{s.error()};
    }
    return *count > 0;
}

// sc_flsj: the card's study records of the subject that match, in the order read; each counts,
// and its question is taken when it lies in the subject and the chapter condition. Returns the
// number of records read.
Result<int> RecordQuestions(PapersContext& ctx, const PaperPanel& panel, const std::string& where,
                            const platform::db::Params& params,
                            std::vector<platform::db::Row>& picks) {
    // Card and subject fill the first two placeholders and the values for the where text follow,
    // so that text must come last in the query. It is joined into the SQL as it stands; callers
    // pass fixed text and bind their values.
    platform::db::Params all{ctx.session.cardNumber, panel.subject};
    all.insert(all.end(), params.begin(), params.end());
    auto records = ctx.work().Query(
        "SELECT bs FROM xjjhb WHERE kh = ? AND km = ? AND " + where + " ORDER BY rowid", all);
    if (!records) return Error{records.error()};
    const ChapterCondition chapters = papers::ListToSql(panel);
    for (const auto& r : *records) {
        // A record whose bs is no question id is passed over here but still belongs to the number
        // returned.
        const auto id = BankQuestionId(r[0].asText());
        if (!id) continue;
        auto q = SubjectQuestions(ctx, panel.subject, chapters, "标识 = ?", {*id});
        if (!q) return Error{q.error()};
        if (!q->empty()) picks.push_back(q->front());
    }
    // Counts records, not picks: with five records of which two lie outside the chapters, the
    // result is 5 and picks gains three. A caller can thus tell no records from records that
    // yielded no question.
    return static_cast<int>(records->size());
}

// sc_flsj_cwzg: per included kind (txsetb by id), the first ts questions of the subject without
// any answer record of the card, in bank order; a question outside the chapter condition
// counts against ts but is not taken.
Result<int> NeverAttempted(PapersContext& ctx, const PaperPanel& panel,
                           std::vector<platform::db::Row>& picks) {
    auto attempted = ctx.work().Query("SELECT DISTINCT bs FROM stgjb WHERE kh = ? AND km = ?",
                                      {ctx.session.cardNumber, panel.subject});
    if (!attempted) return Error{attempted.error()};
    std::vector<std::string> done;
    for (const auto& r : *attempted) done.push_back(r[0].asText());
    // binary_search below needs this order. Ids are compared as text, so the list is sorted as
    // strings and each bank id is converted with to_string before the lookup.
    std::sort(done.begin(), done.end());
    const auto chosen = panel.chosenChapters;
    int total = 0;
    for (const auto& k : ReadKindSettings(ctx.work(), KindSettingOrder::ById)) {
        if (!k.included) continue;
        // The walk runs over the ids of the index; only the questions it counts are read.
        auto ids = PickableIds(ctx, panel.subject, k.kind, {});
        if (!ids) return Error{ids.error()};
        std::vector<std::int64_t> counted;
        for (std::int64_t id : *ids) {
            // The limit is checked before an id is added, so a count of 0 takes nothing. With ts
            // 3, ids 11 to 15 and 12 already answered, 11, 13 and 14 are counted. If 13 lies in
            // another chapter, only 11 and 14 are taken; 15 does not replace it.
            if (static_cast<int>(counted.size()) >= k.count) break;
            if (!std::binary_search(done.begin(), done.end(), std::to_string(id))) {
                counted.push_back(id);
            }
        }
        auto questions = QuestionsById(ctx, counted);
        if (!questions) return Error{questions.error()};
        for (const auto& q : *questions) {
            // An empty choice of chapters sets no limit. The chapter is tested on the full row,
            // after the share of the kind has been used up.
            if (!chosen.empty() && std::find(chosen.begin(), chosen.end(),
                                             q[kScratchChapter].asText()) == chosen.end())
                continue;
            picks.push_back(q);
            ++total;
        }
    }
    return total;
}

// Picks the source of questions by practice state and finishes them as one paper. The state must
// be one of kPracticeStates, which cmdscflsj_Click checks, because the last branch takes any other
// text as a class name.
Result<bool> ComposePracticeState(PapersContext& ctx, PaperPanel& panel) {
    const std::string& state = panel.practiceState;
    Composition composition(ctx);
    std::vector<platform::db::Row> picks;
    Result<int> found = 0;
    // Marked and noted are properties of a study record and have their own conditions. Never done
    // means that no answer record exists, so it starts from the bank instead. The remaining states
    // are compared with the fl column.
    if (state == "已经标记") {
        found = RecordQuestions(ctx, panel, "biaoji = '1'", {}, picks);
    } else if (state == "已经批注") {
        found = RecordQuestions(ctx, panel, "bj IS NOT NULL AND bj <> ''", {}, picks);
    } else if (state == kClassNeverDone) {
        found = NeverAttempted(ctx, panel, picks);
    } else {
        found = RecordQuestions(ctx, panel, "fl = ?", {state}, picks);
    }
    if (!found) return Error{found.error()};
    // Used for both empty cases: no matching record at all, and records whose questions are gone
    // after finishing. The user sees the same text either way.
    const std::string none = "此条件下没有分类为 " + state + " 的试题!";
    if (*found == 0) {
        ctx.prompt.Message(none);
        return false;
    }
    const RuleNames names = RuleNamesOf(panel);
    auto keyOf = [&](int n) { return FinalPaperKey("分类", "", n, names).value_or(""); };
    auto serial = TakePaperSerial(ctx, keyOf);
    if (!serial) return Error{serial.error()};
    if (auto s = AppendScratchRows(ctx.work(), picks, true); !s) return Error{s.error()};
    return FinishAndList(ctx, panel, composition, {"", *serial, "分类", names}, none);
}

}  // namespace

void cmdscflsj_Click(papers::PapersContext& ctx, papers::PaperPanel& panel,
                     const std::function<void(papers::PaperPanel&)>& frmxfsj) {
    frmxfsj(panel);
    // The chooser reports through practiceState; if it is empty afterwards, nothing was chosen and
    // the call ends before AbandonTest.
    if (panel.practiceState.empty()) return;
    AbandonTest(ctx);
    const auto& states = papers::kPracticeStates;
    if (std::find(states.begin(), states.end(), panel.practiceState) == states.end()) {
        ctx.prompt.Message("未选择细分试卷类型！");
        return;
    }
    panel.enabled = false;
    auto done = papers::ComposePracticeState(ctx, panel);
    // This is the reporter of the platform, not the local one of the same name. It yields false
    // for an error, so done can be read below only after this check.
    if (!platform::ui::ReportFailure(ctx.prompt, ctx.log, done, "组卷失败！")) {
        panel.enabled = true;
        return;
    }
    if (*done) {
        sj_Disp(ctx, panel);
        ctx.prompt.Message("按做题情况生成(细分试卷)完成!");
    }
    panel.enabled = true;
}

using papers::Criterion;
using papers::PaperPanel;
using papers::PapersContext;

Status XjjhUpdate(PapersContext& ctx, const std::string& mark, const std::string& subject) {
    auto& bank = ctx.bank();
    // The reset and the copied marks form one bank transaction. A failure between them leaves the
    // columns as they were instead of half filled.
    platform::db::Transaction tx(bank);
    const bool counts = mark == "cc";
    // Rows that hold the reset values already are not rewritten.
    auto cleared = bank.Execute(
        counts
            ? "UPDATE 题库表 SET 错次 = 0, 对次 = 0 WHERE 题型 = ? AND (错次 IS NOT 0 OR 对次 IS "
              "NOT 0)"
            : "UPDATE 题库表 SET 星级 = '0', 精华 = '0' WHERE 题型 = ? AND (星级 IS NOT '0' OR "
              "精华 IS NOT '0')",
        {subject});
    if (!cleared) return Error{cleared.error()};
    // Counts of 0 are left out for "cc", as the reset has already written them. Reading in rowid
    // order means that with two records for one question the later one stands.
    auto rows =
        ctx.work().Query(std::string("SELECT bs, xj, jh, cc FROM xjjhb WHERE kh = ? AND km = ?") +
                             (counts ? " AND cc > 0" : "") + " ORDER BY rowid",
                         {ctx.session.cardNumber, subject});
    if (!rows) return Error{rows.error()};
    // The column name comes from fixed text chosen by mark, which must be "xj", "jh" or "cc"; only
    // values are bound.
    const std::string set = mark == "xj" ? "星级 = ?" : mark == "jh" ? "精华 = ?" : "错次 = ?";
    for (const auto& r : *rows) {
        // bs may come from the server: only a whole number names a bank question.
        const auto id = papers::BankQuestionId(r[0].asText());
        if (!id) continue;
        // Stars and essential marks are written as text, as the criteria of XPButton9_Click and
        // XPButton11_Click compare text. The wrong count is written as a whole number, to be
        // compared with the number bound by XPButton14_Click.
        const platform::db::Value value = mark == "xj" ? platform::db::Value(r[1].asText())
                                          : mark == "jh"
                                              ? platform::db::Value(r[2].asText())
                                              : platform::db::Value(ClampToWhole<std::int64_t>(
                                                    common::NumericValue(r[3].asText()), 0));
        auto set_ = bank.Execute("UPDATE 题库表 SET " + set + " WHERE 题型 = ? AND 标识 = ?",
                                 {value, subject, *id});
        if (!set_) return Error{set_.error()};
    }
    return tx.Commit();
}

void XPButton9_Click(PapersContext& ctx, PaperPanel& panel) {
    const auto input = ctx.prompt.Input(
        "请输入试题星级：\r\n\r\n(1星输入1,2星输入2,3星输入3,4星输入4,5星输入5)", "提示");
    // Cancelling and leaving the box empty are treated alike here, unlike in XPButton14_Click,
    // where empty text has a meaning.
    if (!input || input->empty()) {
        ctx.prompt.Message("未输入星级！");
        return;
    }
    AbandonTest(ctx);
    if (!papers::CategoryChosen(panel)) return;
    const double stars = common::NumericValue(*input);
    if (stars < 1 || stars > 5) {
        ctx.prompt.Message("请输入数字1至5中的任意一个数字来表示试题的星级!", "提示");
        panel.progressVisible = false;
        return;
    }
    // The parsed number is turned back into text, so the clause and the paper key use one form of
    // it rather than the characters typed.
    const std::string value = common::NumberText(common::NumericValue(*input));
    papers::RunCriterion(
        ctx, panel,
        {.mark = "xj",
         .clause = "星级 = ?",
         .params = {value},
         .rule = "星级",
         .extra = value,
         .noneMessage =
             "没有此星级的试题!（注意：试题若初次认定为星级或精华试题时，在交卷后生效！）",
         .emptyMessage = "此条件下没有该星级的试题!",
         .doneMessage = "按试题星级组卷完成!",
         .failMessage = "组卷失败！"});
}

// The criterion is fixed, so there is no prompt, nothing to bind and no extra text in the paper
// key.
void XPButton11_Click(PapersContext& ctx, PaperPanel& panel) {
    if (!papers::CategoryChosen(panel)) return;
    AbandonTest(ctx);
    papers::RunCriterion(ctx, panel,
                         {.mark = "jh",
                          .clause = "精华 = '1'",
                          .rule = "精华",
                          .noneMessage = "此条件下没有标记为精华的试题!",
                          .emptyMessage = "此条件下没有标记为精华的试题!",
                          .doneMessage = "按精华试题组卷完成!",
                          .failMessage = "组卷失败！"});
}

void XPButton14_Click(PapersContext& ctx, PaperPanel& panel) {
    const auto input = ctx.prompt.Input(
        "请按照指定格式输入错题次数:\r\n\r\n(指定格式如 >1 ,<2 ,=3 "
        "即符号加次数)\r\n\r\n不输入则默认为做错次数为大于等于1次的试题！",
        "提示");
    // Only a cancelled prompt ends silently; empty text goes on to the parser and becomes ">=1".
    if (!input) return;
    const auto condition = papers::ParseCountCondition(*input);
    if (!condition) {
        ctx.prompt.Message("请按照指定格式输入错题次数!");
        return;
    }
    if (!papers::CategoryChosen(panel)) return;
    AbandonTest(ctx);
    const std::string format = "\r\n\r\n(格式如 >1 ,<2 ,=3 即符号加次数)";
    // An operator cannot be bound, so it is joined into the clause and only the count is a
    // parameter: "<3" gives "错次 < ?" with 3. Since XjjhUpdate resets counts to 0, this also
    // matches questions never answered wrongly.
    papers::RunCriterion(
        ctx, panel,
        {.mark = "cc",
         .clause = "错次 " + condition->op + " ?",  // op is one of the six operators
         .params = {condition->count},
         .rule = "错次",
         .extra = condition->Text(),
         .noneMessage = "没有此错误次数的试题,请检查或修改条件!" + format,
         .emptyMessage = "没有此错误次数的试题,请检查或修改条件(如题型、次数等)!" + format,
         .doneMessage = "按错误次数组卷完成!",
         .failMessage = "输入错误！"});
}

// Needs neither a prompt nor a category. It shows the progress bar itself, and RunCriterion hides
// it again on each outcome.
void XPButton2_Click(PapersContext& ctx, PaperPanel& panel) {
    AbandonTest(ctx);
    panel.progressVisible = true;
    panel.progressValue = 0;
    papers::RunCriterion(ctx, panel,
                         {.mark = "cc",
                          .clause = "错次 > ?",
                          .params = {0},
                          .rule = "错题试卷",
                          .extra = ">0",
                          .noneMessage = "没有做错的试题!",
                          .emptyMessage = "没有做错的试题!",
                          .doneMessage = "（" + panel.subject + "）所有错题组卷完成!",
                          .failMessage = ""});
}

void XPButton8_Click(PapersContext& ctx, PaperPanel& panel, const common::BankTextCodec& codec) {
    const auto keyword =
        ctx.prompt.Input("请输入试题知识点（如 ETF）：\r\n\r\n此过程时间较长，需稍等！", "提示");
    if (!keyword || keyword->empty()) {
        ctx.prompt.Message("未输入任何知识点内容！");
        return;
    }
    if (!papers::CategoryChosen(panel)) return;
    AbandonTest(ctx);
    panel.enabled = false;
    auto done = papers::ComposeKeyword(ctx, panel, codec, *keyword);
    // Only an error is reported here, because ComposeKeyword shows its own texts for a finished
    // paper and for a keyword that was not found.
    if (!done) papers::ReportFailure(ctx, "keyword paper", done.error(), "组卷失败！");
    panel.progressVisible = false;
    panel.enabled = true;
}

Result<int> zjsj(PapersContext& ctx, PaperPanel& panel) {
    papers::Composition composition(ctx);
    const papers::RuleNames names = papers::RuleNamesOf(panel);
    auto keyOf = [&](int n) { return papers::FinalPaperKey("章节", "", n, names).value_or(""); };
    auto serial = papers::TakePaperSerial(ctx, keyOf);
    if (!serial) return Error{serial.error()};
    // The chapter comes from the names derived from the panel and is bound in the clause itself,
    // so the separate chapter condition stays empty.
    auto rows = papers::SubjectQuestions(ctx, panel.subject, {}, "章节 = ?", {names.chapter});
    if (!rows) return Error{rows.error()};
    const int m = static_cast<int>(rows->size());
    panel.progressVisible = true;
    panel.progressMax = std::max(1, m);
    // Question k of the chapter becomes scratch question order[k].
    const std::vector<int> order = ctx.random.Permutation(m);
    // Holds pointers into rows, which avoids copying questions; rows must stay unchanged until the
    // scratch paper has been written.
    std::vector<const platform::db::Row*> placed(static_cast<size_t>(m), nullptr);
    // The permutation counts from 1 and the slots from 0. For m = 3 and order {2, 3, 1}, the first
    // question goes to slot 1, the second to slot 2 and the third to slot 0, so the third comes
    // first on paper.
    for (int k = 0; k < m && k < static_cast<int>(order.size()); ++k)
        if (order[k] >= 1 && order[k] <= m) placed[static_cast<size_t>(order[k] - 1)] = &(*rows)[k];
    // A permutation that is too short or has a number out of range leaves slots unfilled; they are
    // removed before the pointers are used.
    std::erase(placed, nullptr);
    if (auto s = papers::AppendScratchRows(ctx.work(), placed, true); !s) return Error{s.error()};
    auto count =
        SJZL2(ctx, panel, std::string(papers::kScratchPaperKey), "", *serial, "章节", names);
    if (!count) return Error{count.error()};
    // A chapter that yields no question is not listed, yet the call succeeds with 0, so the loop
    // in XPbutton1_Click goes on to the next chapter.
    if (*count > 0) {
        const std::string key = keyOf(*serial);
        if (auto s = papers::ListComposedPaper(ctx.work(), papers::NameOfPaperKey(key),
                                               papers::CategoryOfPaperKey(key));
            !s)
            return Error{s.error()};
    }
    if (auto s = composition.Commit(); !s) return Error{s.error()};
    if (*count > 0) panel.status = "试卷生成完毕!";
    panel.progressVisible = false;
    return *count;
}

void XPbutton1_Click(PapersContext& ctx, PaperPanel& panel) {
    if (common::textchars::TrimBlanks(panel.category).empty()) {
        ctx.prompt.Message("类别项目未选择或为空，无法进行！", "提示");
        return;
    }
    if (!ctx.prompt.YesNo("确认生成所有章节试卷吗？", "提示")) return;
    AbandonTest(ctx);
    // Sczjsj: every chapter of the subject in list order, each alone in the chapter list.
    panel.paperCountText = "1";
    panel.chapterChoices = comboaddzj(ctx, panel);
    panel.enabled = false;
    bool ok = true;
    // The loop walks the panel's own list while zjsj works on the same panel, so nothing called
    // from here may change chapterChoices.
    for (const auto& chapter : panel.chapterChoices) {
        panel.chosenChapters = {chapter};
        // Each chapter has its own composition. If the third one fails, the papers of the first
        // two remain and the later chapters are not tried.
        if (!platform::ui::ReportFailure(ctx.prompt, ctx.log, zjsj(ctx, panel), "组卷失败！")) {
            ok = false;
            break;
        }
    }
    panel.progressVisible = false;
    panel.enabled = true;
    // Also called after a failure, because chapters finished before it have already been stored.
    sj_Disp(ctx, panel);
    if (ok) ctx.prompt.Message("所有章节试卷已生成完毕！");
}

void CmdCtcz(PapersContext& ctx, PaperPanel& panel, const std::string& subject,
             const std::vector<std::string>& categories) {
    auto done = papers::ComposeRedo(ctx, panel, subject, categories);
    if (!done) papers::ReportFailure(ctx, "redo paper", done.error(), "组卷失败！");
}

}  // namespace tavlen::papers

/*
 * Composes papers from bank questions: ids are picked per question kind, in random order or from
 * the front of the bank order, then just those rows are read and copied to a scratch paper, which
 * SJZL2 turns into the final one. One click settles the number of papers, runs one composition for
 * each and refreshes the tree once at the end. Questions come from the bank while the rows are
 * written to the work database, under a Composition that has to be committed.
 */
#include "papers/smart_paper.h"

#include <algorithm>
#include <cmath>

#include "common/util/numeric_value.h"
#include "common/util/text_chars.h"
#include "papers/composition.h"
#include "papers/paper_key.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"

namespace tavlen::papers {

namespace {
// Drops the number of changed rows and keeps only success or the error.
Status Written(const Result<std::int64_t>& changed) {
    if (!changed) return Error{changed.error()};
    return {};
}
}  // namespace

Status AppendScratchRows(platform::db::Database& work,
                         const std::vector<const platform::db::Row*>& rows, bool withTag) {
    auto insert = work.Prepare(
        "INSERT INTO 测试表 (题号, 卷号, 标识, 题型, 单多判, 正确项, 标签) VALUES (?, ?, ?, ?, ?, "
        "?, "
        "?)");
    if (!insert) return Error{insert.error()};
    int number = 0;
    for (const platform::db::Row* r : rows) {
        // One prepared statement serves all rows, so it is reset before each new set of values.
        insert->Reset();
        insert->BindAll({++number, kScratchPaperKey, (*r)[kScratchId].asText(),
                         (*r)[kScratchSubject], (*r)[kScratchKind], (*r)[kScratchKey],
                         withTag ? (*r)[kScratchTag] : platform::db::Value::Null()});
        insert->Step();
        // The first failed insert ends the loop with the earlier rows already written; undoing
        // them is left to the caller's transaction.
        if (!insert->error().empty()) return Error{insert->error()};
    }
    return {};
}

Status AppendScratchRows(platform::db::Database& work, const std::vector<platform::db::Row>& rows,
                         bool withTag) {
    // Holds pointers into rows instead of copies; they stay valid because rows outlives the call
    // below.
    std::vector<const platform::db::Row*> all;
    all.reserve(rows.size());
    for (const auto& r : rows) all.push_back(&r);
    return AppendScratchRows(work, all, withTag);
}

Status ListComposedPaper(platform::db::Database& work, const std::string& name,
                         const std::string& category) {
    return Written(
        work.Execute("INSERT INTO 试卷表 (试卷名称, 试卷类别) VALUES (?, ?)", {name, category}));
}

// Puts the number into 1..10 and writes a corrected value back to the panel. 12 shows the message
// and gives 10; 2.5 gives 2 and leaves the text as typed; 0.3 passes the first test, rounds to 0
// and ends as 1.
int SmartPaperCount(PaperPanel& panel, platform::ui::Prompt& prompt) {
    double value = common::NumericValue(panel.paperCountText);
    if (value <= 0) {
        panel.paperCountText = "1";
        value = 1;
    }
    if (value > 10) {
        prompt.Message("最多一次生成10套！", "提示");
        panel.paperCountText = "10";
        value = 10;
    }
    // A count that rounds below 1 still composes one paper.
    const int papers = ClampToWhole<int>(std::nearbyint(value), 0);
    if (papers >= 1) return papers;
    panel.paperCountText = "1";
    return 1;
}

Result<std::vector<platform::db::Row>> SubjectQuestions(PapersContext& ctx,
                                                        const std::string& subject,
                                                        const ChapterCondition& chapters,
                                                        const std::string& extraClause,
                                                        const platform::db::Params& extraParams) {
    std::string sql = std::string("SELECT ") + kScratchColumns + " FROM 题库表 WHERE 题型 = ?";
    platform::db::Params params{subject};
    if (!extraClause.empty()) {
        sql += " AND " + extraClause;
        // The placeholders are positional, so the values must be appended in the same order as
        // their clauses: subject, extra condition, chapters.
        params.insert(params.end(), extraParams.begin(), extraParams.end());
    }
    if (!chapters.clause.empty()) {
        sql += " AND " + chapters.clause;
        params.insert(params.end(), chapters.params.begin(), chapters.params.end());
    }
    return ctx.bank().Query(sql + " ORDER BY 题号, 标识", params);
}

// Takes one of two routes: a negative limit asks the bank memo for the whole list, while any other
// limit runs a fresh statement that stops after that many ids. Both share the same ordering, so a
// limited list is the front of the whole one.
Result<std::vector<std::int64_t>> PickableIds(PapersContext& ctx, const std::string& subject,
                                              const std::string& kind,
                                              const ChapterCondition& chapters, int limit) {
    // Subject, kind, number and chapter are all in the bank's pick index: the walk reads no
    // question row.
    std::string sql = "SELECT 标识 FROM 题库表 WHERE 题型 = ? AND 单多判 = ?";
    platform::db::Params params{subject, kind};
    if (!chapters.clause.empty()) {
        sql += " AND " + chapters.clause;
        params.insert(params.end(), chapters.params.begin(), chapters.params.end());
    }
    sql += " ORDER BY 题号, 标识";
    if (limit < 0) {
        // A whole list is walked once while the bank stays unchanged.
        auto ids = ctx.dbs.bankMemo.IdList(ctx.bank(), sql, params);
        if (!ids) return Error{ids.error()};
        // The first star unwraps the result, the second reaches the memo's list, which is copied
        // for the caller.
        return **ids;
    }
    sql += " LIMIT ?";
    params.emplace_back(limit);
    auto st = ctx.bank().Prepare(sql);
    if (!st) return Error{st.error()};
    st->BindAll(params);
    std::vector<std::int64_t> ids;
    while (st->Step()) ids.push_back(st->ColumnInt(0));
    if (!st->error().empty()) return Error{st->error()};
    return ids;
}

// Looks the ids up one at a time because the order of the picks is the order of the questions on
// the paper; a single query over all ids would not promise it. An id given twice yields its row
// twice.
Result<std::vector<platform::db::Row>> QuestionsById(PapersContext& ctx,
                                                     const std::vector<std::int64_t>& ids) {
    auto st = ctx.bank().Prepare(std::string("SELECT ") + kScratchColumns +
                                 " FROM 题库表 WHERE 标识 = ?");
    if (!st) return Error{st.error()};
    std::vector<platform::db::Row> rows;
    rows.reserve(ids.size());
    for (std::int64_t id : ids) {
        st->Reset();
        st->Bind(1, id);
        if (st->Step()) rows.push_back(st->CurrentRow());
        // Step returns false both for an id without a question and for a failed read; only the
        // error text tells them apart.
        if (!st->error().empty()) return Error{st->error()};
    }
    return rows;
}

namespace {

Result<int> CountQuestions(PapersContext& ctx, const std::string& subject,
                           const ChapterCondition& chapters) {
    std::string sql = "SELECT count(*) FROM 题库表 WHERE 题型 = ?";
    platform::db::Params params{subject};
    if (!chapters.clause.empty()) {
        sql += " AND " + chapters.clause;
        params.insert(params.end(), chapters.params.begin(), chapters.params.end());
    }
    auto n = ctx.dbs.bankMemo.Count(ctx.bank(), sql, params);
    if (!n) return Error{n.error()};
    // The count is narrowed to int by clamping, since the progress fields and the comparisons in
    // SCSJ work with int.
    return ClampToWhole<int>(static_cast<double>(*n), 0);
}

// The first ts questions of each included kind (txsetb by id), in 题号 order.
Result<std::vector<platform::db::Row>> SequentialPicks(PapersContext& ctx, PaperPanel& panel) {
    const ChapterCondition chapters = papers::ListToSql(panel);
    auto candidates = CountQuestions(ctx, panel.subject, chapters);
    if (!candidates) return Error{candidates.error()};
    // The progress maximum counts every candidate under the chapter condition, not just the
    // quotas, and is never below 2.
    panel.progressMax = std::max(2, *candidates);
    std::vector<std::int64_t> picks;
    for (const auto& k : ReadKindSettings(ctx.work(), KindSettingOrder::ById)) {
        if (!k.included) continue;
        // The quota serves as the limit, so a kind with fewer questions than its quota gives what
        // it has, without an error.
        auto ids = PickableIds(ctx, panel.subject, k.kind, chapters, k.count);
        if (!ids) return Error{ids.error()};
        picks.insert(picks.end(), ids->begin(), ids->end());
        panel.progressValue = static_cast<int>(picks.size());
    }
    return QuestionsById(ctx, picks);
}

// Counts the subject without a chapter condition; SCSJ compares with this to tell whether a paper
// takes in the whole subject.
Result<int> BankSize(PapersContext& ctx, const std::string& subject) {
    return CountQuestions(ctx, subject, {});
}

}  // namespace

using papers::PaperPanel;
using papers::PapersContext;

// Draws without repetition by walking the front of a permutation of the positions 1..m. With 5
// ids, a quota of 3 and the order 4, 1, 5, 2, 3, it appends the ids at indexes 3, 0 and 4.
Status txflxz(PapersContext& ctx, const PaperPanel& panel, const std::string& kind, int quota,
              std::vector<std::int64_t>& picks) {
    auto ids = papers::PickableIds(ctx, panel.subject, kind, ListToSql(panel));
    if (!ids) return Error{ids.error()};
    const int m = static_cast<int>(ids->size());
    const std::vector<int> order = ctx.random.Permutation(m);
    // The smallest of the three bounds the walk, so neither a quota above m nor a short
    // permutation reads past the end.
    const int take = std::min({quota, m, static_cast<int>(order.size())});
    for (int i = 0; i < take; ++i) {
        const int position = order[static_cast<size_t>(i)];
        if (position >= 1 && position <= m)
            picks.push_back((*ids)[static_cast<size_t>(position - 1)]);
    }
    return {};
}

Result<std::vector<platform::db::Row>> RndID2(PapersContext& ctx, const PaperPanel& panel) {
    std::vector<std::int64_t> picks;
    for (const auto& k :
         papers::ReadKindSettings(ctx.work(), papers::KindSettingOrder::TableOrder)) {
        if (!k.included) continue;
        // All kinds append to the same list, so the paper groups its questions by kind in table
        // order.
        if (auto s = txflxz(ctx, panel, k.kind, k.count, picks); !s) return Error{s.error()};
    }
    return papers::QuestionsById(ctx, picks);
}

Result<int> SCSJ(PapersContext& ctx, PaperPanel& panel) {
    // Opened before any write; each error return below leaves it uncommitted, so a failed paper
    // does not stay.
    papers::Composition composition(ctx);
    panel.status.clear();
    double quotaSum = 0;
    for (const auto& k : papers::ReadKindSettings(ctx.work(), papers::KindSettingOrder::ById))
        quotaSum += k.countValue;
    auto subjectSize = papers::BankSize(ctx, panel.subject);
    if (!subjectSize) return Error{subjectSize.error()};

    Result<std::vector<platform::db::Row>> picks = std::vector<platform::db::Row>{};
    bool whole = false;
    if (panel.randomPick) {
        panel.progressMax = *subjectSize;
        picks = RndID2(ctx, panel);
        // In random mode the paper counts as whole when the quotas add up to the subject's size,
        // for example 80 + 40 for 120 questions. The sequential branch compares the number of
        // questions really picked.
        whole = quotaSum == *subjectSize;
    } else {
        picks = papers::SequentialPicks(ctx, panel);
        whole = picks && static_cast<int>(picks->size()) == *subjectSize;
    }
    if (!picks) return Error{picks.error()};
    panel.progressVisible = true;

    const std::string rule = whole ? "全" : "自定";
    const std::string word = whole ? "智能组卷全" : "智能组卷";
    const papers::RuleNames names = papers::RuleNamesOf(panel);
    // The serial is used up even when no paper results.
    auto serial = papers::TakePaperSerial(
        ctx, [&](int n) { return papers::FinalPaperKey(rule, "", n, names).value_or(""); });
    if (!serial) return Error{serial.error()};

    if (auto s = papers::AppendScratchRows(ctx.work(), *picks); !s) return Error{s.error()};
    auto count = SJZL2(ctx, panel, std::string(papers::kScratchPaperKey), "", *serial, rule, names);
    if (!count) return Error{count.error()};
    // With no questions no 试卷表 row is added, yet the commit below is still reached.
    if (*count > 0) {
        const std::string name = papers::ComposedPaperName(word, panel.subject, *serial);
        if (auto s = papers::ListComposedPaper(ctx.work(), name, "综合试卷"); !s)
            return Error{s.error()};
    }
    if (auto s = composition.Commit(); !s) return Error{s.error()};

    if (*count > 0) {
        const std::string key =
            papers::PaperKeyOf("综合试卷", papers::ComposedPaperName(word, panel.subject, *serial));
        panel.status = key + "已生成!共 " + std::to_string(*count) + " 题!";
        // The session learns the key only after the commit, so it does not name a paper whose
        // writes failed.
        ctx.session.composedPaperKey = key;
        panel.progressValue = panel.progressMax;
    } else if (!whole) {
        ctx.prompt.Message("该条件下无试题!", "提示");
        panel.status.clear();
    }
    panel.progressVisible = false;
    return *count;
}

// A failed composition stops the remaining ones, but papers committed before it stay, since each
// has its own Composition. The tree is therefore refreshed in either case.
void Atjscsj(PapersContext& ctx, PaperPanel& panel) {
    const int papers = papers::SmartPaperCount(panel, ctx.prompt);
    for (int i = 0; i < papers; ++i) {
        if (!platform::ui::ReportFailure(ctx.prompt, ctx.log, SCSJ(ctx, panel), "组卷失败！")) {
            // SCSJ hides the progress bar only when it succeeds, so an error return needs this.
            panel.progressVisible = false;
            break;
        }
    }
    sj_Disp(ctx, panel);
}

void XPbutton3_Click(PapersContext& ctx, PaperPanel& panel) {
    if (common::textchars::TrimBlanks(panel.subject).empty()) {
        ctx.prompt.Message("请选择科目！", "提示");
        return;
    }
    // The running test ends only once a subject is known to be chosen; the early return above
    // leaves it alone.
    AbandonTest(ctx);
    panel.enabled = false;
    panel.status.clear();
    Atjscsj(ctx, panel);
    panel.enabled = true;
}

}  // namespace tavlen::papers

/*
 * Moves candidate questions from a source paper in 测试表 into a final paper, with limits per kind
 * taken from txsetb. SJZL2 and its redo variant both run Finish, which walks the kinds, lets
 * Txsjzl copy each one, and passes the running question number from call to call. Txsjzl looks up
 * the kind order and the joined sub-question keys in the bank, and that lookup may also write the
 * bank. The caller holds a Composition around all this and commits it at the end, so an error
 * returned from any step can be undone as a whole.
 */
#include "papers/composition.h"

#include <cmath>
#include <optional>

#include "common/util/numeric_value.h"
#include "papers/question_id.h"

namespace tavlen::papers {

Composition::Composition(platform::db::Database& work, platform::db::Database& bank)
    : tx_(work), bankTx_(bank) {
    // Both transactions are already open here, so this delete is rolled back with the rest. A
    // constructor cannot return a Status, so the error is kept in cleared_ until Commit() hands it
    // out.
    if (auto cleared = work.Execute("DELETE FROM 测试表 WHERE 卷号 = ?", {kScratchPaperKey});
        !cleared)
        cleared_ = Error{cleared.error()};
}

RuleNames RuleNamesOf(const PaperPanel& panel) {
    return {.subject = panel.subject,
            .chapter = panel.chosenChapters.empty() ? std::string() : panel.chosenChapters.front(),
            .practiceClass = panel.practiceState};
}

std::vector<KindSetting> ReadKindSettings(platform::db::Database& work, KindSettingOrder order) {
    std::vector<KindSetting> kinds;
    auto rows = work.Query(order == KindSettingOrder::ById
                               ? "SELECT tx, ts, tf FROM txsetb ORDER BY id, rowid"
                               : "SELECT tx, ts, tf FROM txsetb ORDER BY rowid");
    // With no settings read, Finish copies nothing and its question count stays 0.
    if (!rows.ok()) return kinds;
    for (const auto& r : *rows) {
        // Kept unrounded for countValue: a ts of "2.5" gives countValue 2.5 and count 2, "3.5"
        // gives count 4, and "-1" gives count 0.
        const double value = common::NumericValue(r[1].asText());
        // ts is read as its rounded numeric value (halves to even).
        kinds.push_back({.kind = r[0].asText(),
                         .count = ClampToWhole<int>(std::nearbyint(value), 0),
                         .countValue = value,
                         .included = common::NumericValue(r[2].asText()) == 1});
    }
    return kinds;
}

namespace {

bool Reports(const std::string& rule, int number, bool redo) {
    const bool criteria = rule == "星级" || rule == "精华" || rule == "关键字" || rule == "错次";
    if (rule == "错题试卷" || rule == "错题重做") return true;
    // A redo reports a criteria rule even with no questions, while the normal run needs at least
    // one. "分类" is reported by the normal run only.
    if (redo) return criteria;
    return (criteria || rule == "分类") && number > 0;
}

Result<int> Finish(papers::PapersContext& ctx, PaperPanel& panel, const std::string& source,
                   const std::string& extra, int serial, const std::string& rule,
                   const RuleNames& names, bool redo) {
    const std::string key = FinalPaperKey(rule, extra, serial, names).value_or("");
    int number = 0;
    size_t walked = 0;
    for (const auto& k : ReadKindSettings(ctx.work(), KindSettingOrder::ById)) {
        if (redo) {
            // The counter is compared before it is raised, so kinds 1 to 20 see 0 to 19 and the
            // 21st stops the loop. The redo path also ignores the included flag.
            if (walked++ == 20) break;  // the redo dialog walks at most 20 kinds
        } else if (!k.included) {
            continue;
        }
        auto next = papers::Txsjzl(ctx, panel, k.count, k.kind, number, source, key, rule);
        if (!next) return Error{next.error()};
        // Fed into the next call, so kinds that yield 5 and 3 rows are numbered 1 to 5 and 6 to 8.
        number = *next;
    }
    // Has to follow the loop: the copies read their rows from the source paper, which may be this
    // scratch paper.
    if (auto cleared = ctx.work().Execute("DELETE FROM 测试表 WHERE 卷号 = ?", {kScratchPaperKey});
        !cleared) {
        return Error{cleared.error()};
    }
    if (Reports(rule, number, redo)) {
        panel.status = key + "已生成!共 " + std::to_string(number) + " 题!";
        ctx.session.composedPaperKey = key;
    }
    return number;
}

}  // namespace

Result<int> SJZL2(papers::PapersContext& ctx, papers::PaperPanel& panel, const std::string& source,
                  const std::string& extra, int serial, const std::string& rule,
                  const papers::RuleNames& names) {
    return papers::Finish(ctx, panel, source, extra, serial, rule, names, false);
}

Result<int> SJZL2_ctcz(papers::PapersContext& ctx, papers::PaperPanel& panel,
                       const std::string& source, const std::string& extra, int serial,
                       const std::string& rule, const papers::RuleNames& names) {
    return papers::Finish(ctx, panel, source, extra, serial, rule, names, true);
}

Result<int> Txsjzl(papers::PapersContext& ctx, papers::PaperPanel& panel, int count,
                   const std::string& kind, int number, const std::string& source,
                   const std::string& key, const std::string& rule) {
    const bool chapter = rule == "章节";
    // A count of 0 skips the kind, except under "章节", where the count is not used at all.
    if (count == 0 && !chapter) return number;
    // The LIMIT text and the third parameter are chosen by the same flag; the number of
    // placeholders must equal the number of values.
    auto rows = ctx.work().Query(
        "SELECT 题型, 标识, 单多判, 输入答案, 标签, 正确项 FROM 测试表 WHERE 卷号 = ? AND "
        "单多判 = ? ORDER BY 题号, rowid" +
            std::string(chapter ? "" : " LIMIT ?"),
        chapter ? platform::db::Params{source, kind} : platform::db::Params{source, kind, count});
    if (!rows.ok()) return Error{rows.error()};
    // Each kind adds at least 1 to the maximum, even with no rows: kinds of 0 and 4 rows add 1 and
    // 4.
    panel.progressMax += std::max<int>(1, static_cast<int>(rows->size()));
    for (const auto& r : *rows) {
        ++number;
        const std::string id = r[1].asText();
        auto joined = papers::JoinSubQuestionAnswers(ctx.bank(), id);
        TRY(joined);
        const std::string& answerKey = *joined;
        const auto kindOrder = common::GetKindOrder(ctx.bank(), r[2].asText());
        TRY(kindOrder);
        const std::optional<int>& order = *kindOrder;
        // For a compound question the joined key replaces the one from the source row; an empty
        // joined key keeps the source row's.
        auto inserted = ctx.work().Execute(
            "INSERT INTO 测试表 (题号, 题型, 标识, 单多判, 输入答案, 标签, 正确项, 卷号, 题型排序) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {number, r[0], id, r[2], r[3], r[4],
             answerKey.empty() ? r[5] : platform::db::Value(answerKey), key,
             order ? platform::db::Value(*order) : platform::db::Value::Null()});
        if (!inserted) return Error{inserted.error()};
        panel.progressValue = number;
    }
    return number;
}

int TxFzA(papers::PapersContext& ctx) {
    auto& order = ctx.session.kindOrder;
    // Cleared before the query, so a failed read leaves an empty list and returns 0 instead of
    // keeping old kinds.
    order.clear();
    auto rows = ctx.bank().Query("SELECT 题型 FROM tklrtxb ORDER BY 序列, ID");
    if (rows.ok())
        for (const auto& r : *rows) order.push_back(r[0].asText());
    return static_cast<int>(order.size());
}

Result<std::string> JoinSubQuestionAnswers(platform::db::Database& bank, const std::string& id) {
    const auto parent = papers::BankQuestionId(id);
    // An id that has no bank question id is treated like a question without sub-questions, not as
    // an error.
    if (!parent) return std::string();
    auto rows = bank.Query("SELECT 正确项 FROM tklrzb WHERE 父标识 = ? ORDER BY 标识", {*parent});
    TRY(rows);
    if (rows->empty()) return std::string();
    std::string joined;
    for (size_t i = 0; i < rows->size(); ++i) {
        // The comma goes before every part but the first, so an empty key keeps its place: "A", ""
        // and "C" give "A,,C".
        if (i) joined += ',';
        joined += (*rows)[i][0].asText();
    }
    // A key that is already stored is not written again: a write would take the bank's write
    // lock and cost a commit.
    auto stored = bank.Query("SELECT 正确项 FROM 题库表 WHERE 标识 = ?", {*parent});
    TRY(stored);
    // A NULL key never counts as the same, so it is overwritten even when the joined text is
    // empty.
    const bool same =
        !stored->empty() && !(*stored)[0][0].isNull() && (*stored)[0][0].asText() == joined;
    // When the parent is not in 题库表 nothing is written, yet the joined key is still returned.
    if (!stored->empty() && !same)
        TRY(bank.Execute("UPDATE 题库表 SET 正确项 = ? WHERE 标识 = ?", {joined, *parent}));
    return joined;
}

}  // namespace tavlen::papers

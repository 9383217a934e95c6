/*
 * Builds the paper of a chapter node by copying the matching bank questions into 测试表, kind by
 * kind, and listing the result in 试卷表. ComposeClassifiedPaper does the work; the short functions
 * at the end only pick the source, which sets the columns written, and turn an error into a shown
 * message and an empty key. The order of kinds comes from the session's kindOrder, which is
 * refilled at the start of each composition. Two transactions are involved, one on the bank and
 * one on the work database, and the bank's is committed from inside the other.
 */
#include "papers/classified_paper.h"

#include "common/util/name_part.h"
#include "papers/composition.h"
#include "papers/paper_key.h"
#include "platform/ui/failure_report.h"

namespace tavlen::papers {

Result<std::string> ComposeClassifiedPaper(PapersContext& ctx, std::string_view nodeKey,
                                           ClassifiedSource source) {
    const std::string paperKey = ClassifiedPaperKey(nodeKey);
    const std::string node(nodeKey);
    // Parts count from 0, and part 0 is the leading "K": "K_S_C_2_5" gives subject S, category C
    // and chapter 2.
    const std::string subject = common::GetNamePart(node, 1, ctx.prompt);
    const std::string category = common::GetNamePart(node, 2, ctx.prompt);
    const std::string chapter = common::GetNamePart(node, 3, ctx.prompt);
    const bool mainTree = source == ClassifiedSource::MainTree;
    // The main tree gets the kind order without texts, the chooser tree gets both, and the other
    // two sources get texts only.
    const bool withTexts = !mainTree;
    const bool withOrder = mainTree || source == ClassifiedSource::ChooserTree;
    const bool emptyStemIsKind = source == ClassifiedSource::CurrentPaper ||
                                 source == ClassifiedSource::PracticeTree ||
                                 source == ClassifiedSource::ChooserTree;

    auto& bank = ctx.bank();
    // Must run before the loop below, which walks the list it fills. It empties the list first, so
    // if the kinds cannot be read the paper gets no questions.
    papers::TxFzA(ctx);
    // The joined keys of compound questions go to the bank in one commit, before the paper's.
    platform::db::Transaction bankTx(bank);
    TRY(platform::db::Transact(ctx.work(), [&](platform::db::Database& work) -> Status {
        // Drops the rows of an earlier composition of the same node; otherwise choosing the node
        // twice would double its questions.
        TRY(work.Execute("DELETE FROM 测试表 WHERE 卷号 = ?", {paperKey}));
        // All classified papers share this one list name, so deleting it leaves room for just the
        // paper being composed.
        TRY(work.Execute("DELETE FROM 试卷表 WHERE 试卷名称 = ?", {kClassifiedListName}));
        // Runs on across the kinds: 3 questions of the first kind and 2 of the second are numbered
        // 1 to 3 and 4 to 5.
        int number = 0;
        for (const auto& kind : ctx.session.kindOrder) {
            // The columns are read below by index (r[10] is 正确项, r[11] 页码, r[12] 标签), so a new
            // column belongs at the end of the list.
            auto rows = bank.Query(
                "SELECT 标识, 题型, 单多判, 题目, 选项A, 选项B, 选项C, 选项D, 选项E, 答案解释, "
                "正确项, 页码, 标签 FROM 题库表 WHERE 类别 = ? AND 题型 = ? AND 章节 = ? AND "
                "单多判 = ? ORDER BY 题号, 标识",
                {category, subject, chapter, kind});
            TRY(rows);
            for (const auto& r : *rows) {
                ++number;
                const std::string id = r[0].asText();
                // The bank's own key stands unless the main tree finds a joined one that is not
                // empty.
                platform::db::Value key = r[10];
                if (mainTree) {
                    auto joined = papers::JoinSubQuestionAnswers(bank, id);
                    TRY(joined);
                    if (!joined->empty()) key = *joined;
                }
                platform::db::Value stem = r[3];
                // A question without a stem shows its kind instead.
                if (emptyStemIsKind && stem.bytes().empty()) stem = r[2];
                // A missing or empty page number is stored as 0.
                const platform::db::Value page =
                    r[11].isNull() || r[11].asText().empty() ? platform::db::Value(0) : r[11];
                std::optional<int> order;
                if (withOrder) {
                    auto kindOrder = common::GetKindOrder(bank, kind);
                    TRY(kindOrder);
                    order = *kindOrder;
                }
                const platform::db::Value none = platform::db::Value::Null();
                // Without texts the stem, options, explanation, page and 输入答案 are all NULL; with
                // texts 输入答案 starts as "".
                TRY(work.Execute(
                    "INSERT INTO 测试表 (题号, 题型, 题目, 选项A, 选项B, 选项C, 选项D, 选项E, "
                    "答案解释, 正确项, 页码, 卷号, 标识, 单多判, 标签, 输入答案, 题型排序) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {number, mainTree ? platform::db::Value(subject) : r[1],
                     withTexts ? stem : none, withTexts ? r[4] : none, withTexts ? r[5] : none,
                     withTexts ? r[6] : none, withTexts ? r[7] : none, withTexts ? r[8] : none,
                     withTexts ? r[9] : none, key, withTexts ? page : none, paperKey, id, r[2],
                     r[12], withTexts ? platform::db::Value("") : none,
                     order ? platform::db::Value(*order) : none}));
            }
        }
        // The list entry is written even when no question matched.
        TRY(work.Execute("INSERT INTO 试卷表 (试卷名称, 试卷类别) VALUES (?, ?)",
                         {kClassifiedListName, ClassifiedListCategory(nodeKey)}));
        // The last step of the body, so a bank commit that fails also makes the work transaction
        // fail and no paper appears. An early error return skips it, and bankTx then rolls back
        // when it is destroyed.
        return bankTx.Commit();
    }));
    return paperKey;
}

using papers::ClassifiedSource;

namespace {

// The key of a composed paper; a composition that failed is shown and gives "".
std::string Composed(papers::PapersContext& ctx, std::string_view nodeKey,
                     ClassifiedSource source) {
    auto key = papers::ComposeClassifiedPaper(ctx, nodeKey, source);
    if (!platform::ui::ReportFailure(ctx.prompt, ctx.log, key, papers::kClassifiedFailedMessage))
        return "";
    return *key;
}

}  // namespace

std::string Zjsj2(papers::PapersContext& ctx, const std::string& nodeKey) {
    return Composed(ctx, nodeKey, ClassifiedSource::MainTree);
}

// Recovers the node key from the session's paper key, so that key must still be the classified
// paper's when this is called.
std::string ZjsjZj(papers::PapersContext& ctx) {
    return Composed(ctx, papers::NodeKeyOfClassifiedPaper(ctx.session.paperKey),
                    ClassifiedSource::CurrentPaper);
}

std::string Zjsjlx(papers::PapersContext& ctx, const std::string& nodeKey) {
    return Composed(ctx, nodeKey, ClassifiedSource::PracticeTree);
}

std::string Zjsjts(papers::PapersContext& ctx, const std::string& nodeKey) {
    return Composed(ctx, nodeKey, ClassifiedSource::ChooserTree);
}

}  // namespace tavlen::papers

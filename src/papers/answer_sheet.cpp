/*
 * FillAnswerSheet replaces the whole of 输入表 with one paper's 测试表 rows in a single transaction on
 * the work database, and the other functions query that sheet or clear a mark on it. The start
 * kind is first turned into a set of column flags, which then decide for each row what is copied,
 * left NULL or looked up as a saved answer. Rows are renumbered on the way in, so the readers'
 * question number n is the position on the sheet. The row readers keep a failed query (an error)
 * apart from a missing row (an empty optional).
 */
#include "papers/answer_sheet.h"

#include "common/database/databases.h"
#include "common/database/read_results.h"
#include "papers/study_records.h"

namespace tavlen::papers {
namespace {

// The trailing space matters: the readers append "WHERE ..." or "LIMIT 1" directly to this text.
constexpr const char* kSheetColumns = "SELECT 题号, 标识, 正确项, 题型, 单多判 FROM 输入表 ";

// The columns a start copies besides the number, subject, paper, kind, tag and id.
struct SheetColumns {
    bool texts;        // 题目, 选项A to 选项E, 答案解释, and the user columns
    bool notes;        // 批注, 标记
    bool savedAnswer;  // 正确项 the saved answer and 题型排序 the kind order; else 正确项 ""
    bool blankNoE;     // a NULL 选项E is written as ""
};

SheetColumns ColumnsOf(SheetStart start) {
    // The braces fill SheetColumns by position (texts, notes, savedAnswer, blankNoE), so
    // reordering its fields changes what each start copies without any compile error.
    switch (start) {
        case SheetStart::Test:
            return {false, true, true, false};
        case SheetStart::Exam:
            return {true, false, false, false};
        case SheetStart::Practice:
            return {true, false, true, true};
    }
    return {};
}

}  // namespace

Result<std::vector<std::string>> FillAnswerSheet(PapersContext& ctx, const std::string& paperKey,
                                                 SheetStart start) {
    const SheetColumns c = ColumnsOf(start);
    std::vector<std::string> kinds;
    const Status written =
        platform::db::Transact(ctx.work(), [&](platform::db::Database& d) -> Status {
            // Emptied inside the transaction body, so the list matches the rows written by this
            // run of the body.
            kinds.clear();
            // Removes the rows of every paper, not just this one: the sheet holds one paper at a
            // time.
            TRY(d.Execute("DELETE FROM 输入表"));
            // rowid settles ties, so questions sharing a 题号 keep a fixed order from one fill to
            // the next.
            auto rows = d.Query(
                "SELECT 题型, 题目, 选项A, 选项B, 选项C, 选项D, 选项E, 卷号, 单多判, 批注, 标记, "
                "标签, "
                "答案解释, 标识 FROM 测试表 WHERE 卷号 = ? ORDER BY 题号, rowid",
                {paperKey});
            TRY(rows);
            const platform::db::Value none = platform::db::Value::Null();
            int th = 0;
            for (const platform::db::Row& r : *rows) {
                const std::string kind = r["单多判"].asText();
                // Without saved answers the column gets an empty string rather than NULL.
                platform::db::Value answer = std::string();
                platform::db::Value order = none;
                if (c.savedAnswer) {
                    const auto kindOrder = common::GetKindOrder(ctx.bank(), kind);
                    TRY(kindOrder);
                    // The first dereference opens the Result, the second the optional; a kind that
                    // has no order leaves 题型排序 NULL.
                    if (*kindOrder) order = **kindOrder;
                    const auto given = papers::ReadQuestionStudyField(
                        ctx, r["题型"].asText(), r["标识"].asText(), StudyField::ksda);
                    TRY(given);
                    answer = *given;
                }
                auto text = [&](const char* column) { return c.texts ? r[column] : none; };
                // The blank rule is tested first and so wins over the text copy: in Practice a
                // NULL option E becomes "", in Exam it stays NULL, and in Test the column is NULL
                // whatever the paper holds.
                const platform::db::Value optionE = c.blankNoE && r["选项E"].isNull()
                                                        ? platform::db::Value(std::string())
                                                        : text("选项E");
                // The number comes from the counter and not from 测试表: source numbers 3, 7, 7
                // become 1, 2, 3. The placeholders are matched by position, so the column list and
                // the values must change together.
                TRY(d.Execute(
                    "INSERT INTO 输入表 (题号, 题型, 题目, 选项A, 选项B, 选项C, 选项D, 选项E, "
                    "卷号, "
                    "单多判, 批注, 标记, 标签, 答案解释, 标识, 正确项, 用户代码, 用户名, 题型排序) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {++th, r["题型"], text("题目"), text("选项A"), text("选项B"), text("选项C"),
                     text("选项D"), optionE, r["卷号"], r["单多判"], c.notes ? r["批注"] : none,
                     c.notes ? r["标记"] : none, r["标签"], text("答案解释"), r["标识"], answer,
                     c.texts ? platform::db::Value("0001") : none,
                     c.texts ? platform::db::Value("test") : none, order}));
                // Pushed once per inserted row, so kinds[i] belongs to question i + 1.
                kinds.push_back(kind);
            }
            return Ok();
        });
    if (!written) return Error{written.error()};
    return kinds;
}

Result<std::int64_t> CountSheetRows(platform::db::Database& work) {
    return common::CountOf(work.QueryValue("SELECT count(*) FROM 输入表"));
}

Result<std::int64_t> CountPaperSheetRows(platform::db::Database& work,
                                         const std::string& paperKey) {
    return common::CountOf(
        work.QueryValue("SELECT count(*) FROM 输入表 WHERE 卷号 = ?", {paperKey}));
}

Result<std::vector<platform::db::Row>> ReadSheetNumbersAndIds(platform::db::Database& work) {
    return work.Query("SELECT 题号, 标识 FROM 输入表 ORDER BY 题号");
}

Result<std::optional<platform::db::Row>> ReadSheetRow(platform::db::Database& work, int n) {
    return common::FirstRow(work.Query(std::string(kSheetColumns) + "WHERE 题号 = ? LIMIT 1", {n}));
}

Result<std::optional<platform::db::Row>> ReadPaperSheetRow(platform::db::Database& work,
                                                           const std::string& paperKey, int n) {
    return common::FirstRow(work.Query(
        std::string(kSheetColumns) + "WHERE 卷号 = ? AND 题号 = ? LIMIT 1", {paperKey, n}));
}

Result<std::optional<platform::db::Row>> ReadSheetRowOrFirst(platform::db::Database& work, int n) {
    auto row = ReadSheetRow(work, n);
    // A failed read and a found row are both returned as they are; only a read that succeeded
    // without finding a row goes on to the fallback. An empty sheet therefore still gives an empty
    // optional.
    if (!row || *row) return row;
    return common::FirstRow(work.Query(std::string(kSheetColumns) + "LIMIT 1"));
}

Status ClearSheetMark(platform::db::Database& work, const std::string& paperKey, int n) {
    // Only 输入表 is changed, so the mark in 测试表 stays and a later Test start copies it back. A
    // question that is not on the sheet updates nothing and still gives Ok.
    auto r = work.Execute("UPDATE 输入表 SET 标记 = 0 WHERE 卷号 = ? AND 题号 = ?", {paperKey, n});
    if (!r) return Error{r.error()};
    return Ok();
}

}  // namespace tavlen::papers

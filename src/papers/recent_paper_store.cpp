/*
 * Lists and edits the rows of 最近试卷表 in the work file. The list is queried and copied into
 * RecentPaper values, while the writes go through Run, which reduces the result of Execute to
 * success or its error. Writing '1' into 正确率 is how a paper is sent back to its first question.
 */
#include "papers/recent_paper_store.h"

#include <vector>

namespace tavlen::papers {
namespace {

Status Run(platform::db::Database& work, const char* sql, const platform::db::Params& params = {}) {
    auto r = work.Execute(sql, params);
    if (!r) return Error{r.error()};
    return Ok();
}

}  // namespace

Result<std::vector<RecentPaper>> RecentPapers(platform::db::Database& work) {
    // The columns are read by position below, so their order must match the fields of RecentPaper.
    // The rowid settles rows with equal date and name, which keeps line n the same from one call
    // to the next.
    auto rows = work.Query(
        "SELECT 试卷名称, COALESCE(正确率, ''), COALESCE(成绩, ''), COALESCE(首次做卷日期, '') "
        "FROM 最近试卷表 "
        "ORDER BY 首次做卷日期 DESC, 试卷名称, rowid LIMIT 100");
    if (!rows) return Error{rows.error()};
    std::vector<RecentPaper> papers;
    for (const auto& r : *rows)
        papers.push_back({r[0].asText(), r[1].asText(), r[2].asText(), r[3].asText()});
    return papers;
}

Status DeleteRecentPaper(platform::db::Database& work, const std::string& key) {
    return Run(work, "DELETE FROM 最近试卷表 WHERE 试卷名称 = ?", {key});
}

Status ClearRecentPaperAnswers(platform::db::Database& work, const std::string& key,
                               const std::string& answers) {
    return Run(work, "UPDATE 最近试卷表 SET 考生答案 = ?, 正确率 = '1' WHERE 试卷名称 = ?",
               {answers, key});
}

Status AddImportedRecentPaper(platform::db::Database& work, const platform::db::Params& row) {
    // row must hold eight values in the order of the columns, leaving out 考生答案, which is fixed as
    // ''.
    return Run(work,
               "INSERT INTO 最近试卷表 (首次做卷日期, 试卷名称, 正确答案, 标识, 成绩, 正确率, "
               "考生答案, 标记, 批注) VALUES (?, ?, ?, ?, ?, ?, '', ?, ?)",
               row);
}

Status DropDerivedRecentPapers(platform::db::Database& work) {
    return Run(work,
               "DELETE FROM 最近试卷表 WHERE instr(试卷名称, '错题试卷') > 0 OR "
               "instr(试卷名称, '未做试题') > 0");
}

Status DeleteRecentPapers(platform::db::Database& work) {
    return Run(work, "DELETE FROM 最近试卷表");
}

Status ResetRecentResumePoints(platform::db::Database& work) {
    // A NULL name and an empty one both fail this test, so unnamed rows keep their resume point.
    return Run(work, "UPDATE 最近试卷表 SET 正确率 = '1' WHERE COALESCE(试卷名称, '') <> ''");
}

}  // namespace tavlen::papers

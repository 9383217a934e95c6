/*
 * Counts and reads rows of the work file with bound parameters and writes nothing. The three
 * counts hand the single value of a count(*) query to common::CountOf, while the key lookup and
 * the name list return what their query finds. The functions keep no state between calls, so they
 * can run in any order.
 */
#include "papers/paper_tables.h"

#include "common/database/read_results.h"

namespace tavlen::papers {

Result<std::int64_t> CountPaperRows(platform::db::Database& work, const std::string& paperKey) {
    return common::CountOf(
        work.QueryValue("SELECT count(*) FROM 测试表 WHERE 卷号 = ?", {paperKey}));
}

Result<std::int64_t> CountPaperRowsOfKind(platform::db::Database& work, const std::string& paperKey,
                                          const std::string& kind) {
    return common::CountOf(work.QueryValue(
        "SELECT count(*) FROM 测试表 WHERE 卷号 = ? AND 单多判 = ?", {paperKey, kind}));
}

Result<std::int64_t> CountCompoundRows(platform::db::Database& work, const std::string& paperKey) {
    // The compound kinds are literals in the statement and match the whole text of 单多判, so a new
    // compound kind has to be added to this list.
    return common::CountOf(
        work.QueryValue("SELECT count(*) FROM 测试表 WHERE 卷号 = ? AND 单多判 IN "
                        "('A3型题', 'A4型题', 'B1型题', '案例分析题')",
                        {paperKey}));
}

Result<std::string> ReadPaperQuestionKey(platform::db::Database& work, const std::string& paperKey,
                                         const std::string& questionId) {
    auto v = work.QueryValue("SELECT 正确项 FROM 测试表 WHERE 卷号 = ? AND 标识 = ? LIMIT 1",
                             {paperKey, questionId});
    // Two levels are unpacked: v itself tells whether the read failed, *v whether a row was found.
    // A stored empty key also comes back as "", so callers cannot tell it from a missing row.
    if (!v) return Error{v.error()};
    return *v ? (*v)->asText() : std::string();
}

Result<std::vector<std::string>> ReadPaperNames(platform::db::Database& work,
                                                const std::string& category,
                                                const std::string& part) {
    // instr() rather than LIKE: a part holding "%" or "_" matches only itself.
    return work.QueryTexts(
        "SELECT 试卷名称 FROM 试卷表 WHERE 试卷类别 = ? AND instr(试卷名称, ?) > 0 ORDER BY rowid",
        {category, part});
}

}  // namespace tavlen::papers

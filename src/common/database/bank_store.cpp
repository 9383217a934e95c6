/*
 * Reads the question bank with fixed SQL texts whose values are bound as parameters. Single rows
 * pass through FirstRow, text lists come from QueryTexts and the chapter count goes through
 * CountOf; the functions keep no state between calls. Results carry a failure to the caller, so an
 * empty list or nullopt means that nothing matched.
 */
#include "common/database/bank_store.h"

#include "common/database/bank_lists.h"
#include "common/database/read_results.h"

namespace tavlen::common {
namespace {

// The trailing space lets a WHERE clause be appended directly.
constexpr const char* kQuestionColumns =
    "SELECT 题目, 题型, 选项A, 选项B, 选项C, 选项D, 选项E, 页码, 正确项, 答案解释, 标识, 单多判 "
    "FROM 题库表 ";

}  // namespace

Result<std::optional<platform::db::Row>> ReadBankQuestion(platform::db::Database& bank,
                                                          const platform::db::Value& id) {
    return FirstRow(bank.Query(std::string(kQuestionColumns) + "WHERE 标识 = ?", {id}));
}

Result<std::optional<platform::db::Row>> ReadBankQuestionOfSubject(
    platform::db::Database& bank, const platform::db::Value& id,
    const platform::db::Value& subject) {
    // Both conditions must hold, so an id that exists under another subject gives nullopt.
    return FirstRow(
        bank.Query(std::string(kQuestionColumns) + "WHERE 标识 = ? AND 题型 = ?", {id, subject}));
}

Result<std::vector<std::string>> ReadSubjects(platform::db::Database& bank) {
    return bank.QueryTexts("SELECT DISTINCT 题型 FROM 题库表 ORDER BY 题型", {});
}

Result<std::vector<std::string>> ReadNamedSubjectsDescending(platform::db::Database& bank) {
    // COALESCE lets one comparison drop both NULL and empty subjects.
    return bank.QueryTexts(
        "SELECT DISTINCT 题型 FROM 题库表 WHERE COALESCE(题型, '') <> '' ORDER BY 题型 DESC", {});
}

Result<std::vector<std::string>> ReadSubjectsExceptDescending(platform::db::Database& bank,
                                                              const std::string& except) {
    // Comparing NULL with <> is never true, which is what leaves out questions without a subject.
    return bank.QueryTexts("SELECT DISTINCT 题型 FROM 题库表 WHERE 题型 <> ? ORDER BY 题型 DESC",
                           {except});
}

Result<std::vector<std::string>> ReadSubjectIfPresent(platform::db::Database& bank,
                                                      const std::string& subject) {
    // LIMIT 1 ends the search at the first match, so the list has one entry or none.
    return bank.QueryTexts("SELECT 题型 FROM 题库表 WHERE 题型 = ? LIMIT 1", {subject});
}

Result<std::vector<std::string>> ReadSubjectCategories(platform::db::Database& bank,
                                                       const std::string& subject) {
    return bank.QueryTexts("SELECT DISTINCT 类别 FROM 题库表 WHERE 题型 = ? ORDER BY 类别",
                           {subject});
}

// The parameters are category then subject, while CategoryChapters takes subject first. Both are
// strings, so the compiler would not notice a swap.
Result<std::vector<std::string>> ReadChapters(platform::db::Database& bank,
                                              const std::string& category,
                                              const std::string& subject) {
    // One index seek per chapter, not a walk over the category's questions.
    return CategoryChapters(bank, subject, category);
}

Result<std::int64_t> CountChapterQuestions(platform::db::Database& bank,
                                           const std::string& category, const std::string& subject,
                                           const std::string& chapter) {
    // The chapter number plays no part here: a chapter that ReadChapters lists under two numbers
    // gets the same total both times. Questions with NULL in one of the three columns are not
    // counted.
    return CountOf(
        bank.QueryValue("SELECT count(*) FROM 题库表 WHERE 类别 = ? AND 题型 = ? AND 章节 = ?",
                        {category, subject, chapter}));
}

Result<std::vector<platform::db::Row>> ReadStoredTexts(platform::db::Database& bank,
                                                       BankTable table) {
    // A table name cannot be bound as a parameter, so it is picked from two fixed names and no
    // outside text enters the SQL.
    const char* name = table == BankTable::Questions ? "题库表" : "tklrzb";
    return bank.Query(
        "SELECT 标识, 题型, 章节, 类别, 标签, 题目, 选项A, 选项B, 选项C, 选项D, 选项E FROM " +
        std::string(name) + " ORDER BY 标识");
}

Result<std::vector<platform::db::Row>> CountQuestionsByKind(platform::db::Database& bank) {
    // GROUP BY puts NULLs together, so questions without a subject or kind form groups of their
    // own and are still counted.
    return bank.Query(
        "SELECT 题型, 单多判, count(*) AS n FROM 题库表 GROUP BY 题型, 单多判 ORDER BY 题型, "
        "单多判");
}

}  // namespace tavlen::common

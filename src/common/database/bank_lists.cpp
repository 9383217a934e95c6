/*
 * Builds sorted lists of subjects, categories and chapters with recursive queries that step from
 * one value to the next larger one. Each chain starts at min() and ends when no larger value is
 * left and min() gives NULL. Since min() passes over NULL, questions with a NULL value are found
 * by a separate EXISTS test and added to the list. The subject and category lists come back empty
 * when a query fails, while the chapter lists hand the error on.
 */
#include "common/database/bank_lists.h"

namespace tavlen::common {
namespace {

// Every subject that is not NULL, in ascending order: each step seeks the next one in the index.
constexpr const char* kSubjectSteps =
    "WITH RECURSIVE s(v) AS (SELECT min(题型) FROM 题库表 UNION ALL "
    "SELECT (SELECT min(题型) FROM 题库表 WHERE 题型 > s.v) FROM s WHERE s.v IS NOT NULL)";

std::vector<std::string> Texts(platform::db::Database& bank, const std::string& sql,
                               const platform::db::Params& params = {}) {
    std::vector<std::string> out;
    auto rows = bank.Query(sql, params);
    // A failed query looks the same to the caller as a bank without entries.
    if (!rows) return out;
    for (const auto& r : *rows) out.push_back(r[0].asText());
    return out;
}

// From the categories `cats(v)` of subject ?1, each distinct chapter and then each distinct
// number within it, one index seek per entry; NULL chapters and numbers are looked for apart.
// Gives (category, chapter, number) rows.
constexpr const char* kChapterSteps =
    ", ch(k, v) AS (SELECT v, (SELECT min(章节) FROM 题库表 WHERE 题型 = ?1 AND 类别 IS cats.v) "
    "FROM cats UNION ALL SELECT k, (SELECT min(章节) FROM 题库表 WHERE 题型 = ?1 AND 类别 IS "
    "ch.k AND 章节 > ch.v) FROM ch WHERE ch.v IS NOT NULL)"
    ", chapters(k, v) AS (SELECT k, v FROM ch WHERE v IS NOT NULL UNION ALL SELECT v, NULL "
    "FROM cats WHERE EXISTS (SELECT 1 FROM 题库表 WHERE 题型 = ?1 AND 类别 IS cats.v AND 章节 "
    "IS NULL))"
    ", z(k, c, v) AS (SELECT k, v, (SELECT min(zjid) FROM 题库表 WHERE 题型 = ?1 AND 类别 IS "
    "chapters.k AND 章节 IS chapters.v) FROM chapters UNION ALL SELECT k, c, (SELECT min(zjid) "
    "FROM 题库表 WHERE 题型 = ?1 AND 类别 IS z.k AND 章节 IS z.c AND zjid > z.v) FROM z WHERE "
    "z.v IS NOT NULL) "
    "SELECT k, c, v FROM z WHERE v IS NOT NULL UNION ALL SELECT k, v, NULL FROM chapters WHERE "
    "EXISTS (SELECT 1 FROM 题库表 WHERE 题型 = ?1 AND 类别 IS chapters.k AND 章节 IS chapters.v "
    "AND zjid IS NULL) ";

// Runs a query that ends in kChapterSteps and keeps only the chapter column; the category and
// number serve for sorting.
Result<std::vector<std::string>> ChapterTexts(platform::db::Database& bank, const std::string& sql,
                                              const platform::db::Params& params) {
    auto rows = bank.Query(sql, params);
    if (!rows) return Error{rows.error()};
    std::vector<std::string> out;
    out.reserve(rows->size());
    // A chapter is listed once per number it has: A with 1 and 3 and B with 2 give A, B, A when
    // sorted by number.
    for (const auto& r : *rows) out.push_back(r[1].asText());
    return out;
}

}  // namespace

Result<std::vector<std::string>> CategoryChapters(platform::db::Database& bank,
                                                  const std::string& subject,
                                                  const std::string& category) {
    // kChapterSteps starts with a comma and reads from cats, so a WITH clause that defines cats(v)
    // must stand before it. Here cats is the single category ?2. Columns 3 and 2 of the result are
    // number and chapter.
    return ChapterTexts(
        bank,
        std::string("WITH RECURSIVE cats(v) AS (SELECT ?2)") + kChapterSteps + "ORDER BY 3, 2",
        {subject, category});
}

Result<std::vector<std::string>> SubjectChapters(platform::db::Database& bank,
                                                 const std::string& subject) {
    // c walks the subject's categories and ends in a NULL row that only marks the end. cats drops
    // that row and adds a NULL of its own only if some question really lacks a category.
    // kChapterSteps compares categories with IS, because "=" would never match that NULL.
    return ChapterTexts(
        bank,
        std::string("WITH RECURSIVE c(v) AS (SELECT (SELECT min(类别) FROM 题库表 WHERE 题型 = "
                    "?1) UNION ALL SELECT (SELECT min(类别) FROM 题库表 WHERE 题型 = ?1 AND "
                    "类别 > c.v) FROM c WHERE c.v IS NOT NULL)"
                    ", cats(v) AS (SELECT v FROM c WHERE v IS NOT NULL UNION ALL SELECT NULL "
                    "WHERE EXISTS (SELECT 1 FROM 题库表 WHERE 题型 = ?1 AND 类别 IS NULL))") +
            kChapterSteps + "ORDER BY 1, 3, 2",
        {subject});
}

std::vector<std::string> BankSubjects(platform::db::Database& bank) {
    // With subjects A and B the chain s gives A, B, NULL, and the last row is filtered out. The
    // EXISTS branch puts a NULL back only for questions without a subject, so an empty bank gives
    // an empty list. ORDER BY sorts the added row into place.
    return Texts(bank, std::string(kSubjectSteps) +
                           " SELECT v FROM s WHERE v IS NOT NULL "
                           "UNION ALL SELECT NULL WHERE EXISTS "
                           "(SELECT 1 FROM 题库表 WHERE 题型 IS NULL) ORDER BY 1");
}

// Each row of c carries its subject t along, so that every subject's chain advances by itself. The
// same category can turn up under several subjects, which is why the parts are joined by UNION and
// not UNION ALL: x and y under A and y under B give x, y. The NULL row in subjects does no harm
// when no question lacks a subject, as its chain ends at once.
std::vector<std::string> BankCategories(platform::db::Database& bank) {
    // Within each subject (and among the questions without one) the next category is the next
    // index entry; a category that is NULL is looked for under each subject.
    return Texts(bank,
                 std::string(kSubjectSteps) +
                     ", subjects(v) AS (SELECT v FROM s WHERE v IS NOT NULL UNION ALL SELECT NULL)"
                     ", c(t, v) AS (SELECT v, (SELECT min(类别) FROM 题库表 WHERE 题型 IS "
                     "subjects.v) FROM subjects UNION ALL SELECT t, (SELECT min(类别) FROM 题库表 "
                     "WHERE 题型 IS c.t AND 类别 > c.v) FROM c WHERE c.v IS NOT NULL) "
                     "SELECT v FROM c WHERE v IS NOT NULL UNION SELECT NULL FROM subjects WHERE "
                     "EXISTS (SELECT 1 FROM 题库表 WHERE 题型 IS subjects.v AND 类别 IS NULL) "
                     "ORDER BY 1");
}

std::vector<std::string> SubjectCategories(platform::db::Database& bank,
                                           const std::string& subject) {
    // One subject's chain yields each category once, so UNION ALL needs no removal of duplicates
    // here.
    return Texts(bank,
                 "WITH RECURSIVE c(v) AS (SELECT (SELECT min(类别) FROM 题库表 WHERE 题型 = ?1) "
                 "UNION ALL SELECT (SELECT min(类别) FROM 题库表 WHERE 题型 = ?1 AND 类别 > c.v) "
                 "FROM c WHERE c.v IS NOT NULL) "
                 "SELECT v FROM c WHERE v IS NOT NULL UNION ALL SELECT NULL WHERE EXISTS "
                 "(SELECT 1 FROM 题库表 WHERE 题型 = ?1 AND 类别 IS NULL) ORDER BY 1",
                 {subject});
}

}  // namespace tavlen::common

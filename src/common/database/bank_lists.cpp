#include "common/database/bank_lists.h"

namespace tavlen::modDB {
namespace {

// Every subject that is not NULL, in ascending order: each step seeks the next one in the index.
constexpr const char* kSubjectSteps =
    "WITH RECURSIVE s(v) AS (SELECT min(题型) FROM 题库表 UNION ALL "
    "SELECT (SELECT min(题型) FROM 题库表 WHERE 题型 > s.v) FROM s WHERE s.v IS NOT NULL) ";

}  // namespace

std::vector<std::string> BankSubjects(db::Database& bank) {
    auto rows = bank.Query(std::string(kSubjectSteps) +
                           "SELECT v FROM s WHERE v IS NOT NULL "
                           "UNION ALL SELECT NULL WHERE EXISTS "
                           "(SELECT 1 FROM 题库表 WHERE 题型 IS NULL) ORDER BY 1");
    std::vector<std::string> out;
    if (!rows) return out;
    for (const auto& r : *rows) out.push_back(r[0].asText());
    return out;
}

std::optional<std::string> LastBankCategory(db::Database& bank) {
    // The greatest category of each subject is the last index entry under that subject.
    auto rows = bank.Query(std::string(kSubjectSteps) +
                           "SELECT EXISTS (SELECT 1 FROM 题库表), max(c) FROM ("
                           "SELECT (SELECT max(类别) FROM 题库表 WHERE 题型 = s.v) AS c FROM s "
                           "WHERE s.v IS NOT NULL "
                           "UNION ALL SELECT max(类别) FROM 题库表 WHERE 题型 IS NULL)");
    if (!rows || rows->empty() || (*rows)[0][0].asInt() == 0) return std::nullopt;
    return (*rows)[0][1].asText();
}

}  // namespace tavlen::modDB

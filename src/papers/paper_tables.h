#pragma once
// The reads of the paper tables of the work file: the question rows of papers (测试表) and the
// stored paper names (试卷表). A read that fails is an error, never "no row".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace tavlen::papers {

// The number of 测试表 rows of the paper, and of those of one kind (单多判).
Result<std::int64_t> CountPaperRows(platform::db::Database& work, const std::string& paperKey);
Result<std::int64_t> CountPaperRowsOfKind(platform::db::Database& work, const std::string& paperKey,
                                          const std::string& kind);
// The number of the paper's rows of a compound kind (A3型题, A4型题, B1型题, 案例分析题).
Result<std::int64_t> CountCompoundRows(platform::db::Database& work, const std::string& paperKey);
// The key (正确项) of the paper's question with that id; "" when there is none.
Result<std::string> ReadPaperQuestionKey(platform::db::Database& work, const std::string& paperKey,
                                         const std::string& questionId);
// The stored papers of a category whose names hold part, in the order they were stored.
Result<std::vector<std::string>> ReadPaperNames(platform::db::Database& work,
                                                const std::string& category,
                                                const std::string& part);

}  // namespace tavlen::papers

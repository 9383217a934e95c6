#pragma once
// The answer sheet 输入表: the one writer that fills it from a paper's 测试表 rows when a test
// starts, and its reads. A read that fails is an error, never "no row".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "papers/papers_context.h"
#include "platform/result.h"

namespace tavlen::papers {

// Which start fills the sheet, and so which columns it gets.
enum class SheetStart {
    Test,      // the main window's test: notes and marks copied, the saved answers
    Exam,      // the simulated exam: the texts copied, empty answers
    Practice,  // practice: the texts copied (no option E reads ""), the saved answers
};

// Empties the sheet and writes one row per 测试表 row of the paper, numbered from 1 in 题号
// order, all or nothing. The saved answer is the card's study field ksda, with the kind order
// (题型排序) beside it. Gives the kinds (单多判) of the rows in order.
Result<std::vector<std::string>> FillAnswerSheet(PapersContext& ctx, const std::string& paperKey,
                                                 SheetStart start);

// The number of rows of the sheet, and of the rows of one paper.
Result<std::int64_t> CountSheetRows(platform::db::Database& work);
Result<std::int64_t> CountPaperSheetRows(platform::db::Database& work, const std::string& paperKey);

// The rows of the sheet by number: 题号, 标识 in that order.
Result<std::vector<platform::db::Row>> ReadSheetNumbersAndIds(platform::db::Database& work);

// A row of the sheet (题号, 标识, 正确项, 题型, 单多判, read by name): that of question n; that
// of question n of the paper; that of question n or, without one, the first row.
Result<std::optional<platform::db::Row>> ReadSheetRow(platform::db::Database& work, int n);
Result<std::optional<platform::db::Row>> ReadPaperSheetRow(platform::db::Database& work,
                                                           const std::string& paperKey, int n);
Result<std::optional<platform::db::Row>> ReadSheetRowOrFirst(platform::db::Database& work, int n);

// Clears the sheet's mark (标记 = 0) of question n of the paper.
Status ClearSheetMark(platform::db::Database& work, const std::string& paperKey, int n);

}  // namespace tavlen::papers

#pragma once
// The reads of the information file: the exam information 考试信息表 and the guide wdb.
#include <vector>

#include "platform/db/database.h"

namespace tavlen::common {

// Every 考试信息表 row in stored order: id, 标题, 内容.
Result<std::vector<platform::db::Row>> ReadExamInfoRows(platform::db::Database& info);
// Every wdb row, by its first column and then in stored order, all its columns.
Result<std::vector<platform::db::Row>> ReadGuideRows(platform::db::Database& info);

}  // namespace tavlen::common

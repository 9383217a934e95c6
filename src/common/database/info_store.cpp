/*
 * Both reads pass the query's rows or its error straight on, with rowid as the last sort term.
 */
#include "common/database/info_store.h"

namespace tavlen::common {

Result<std::vector<platform::db::Row>> ReadExamInfoRows(platform::db::Database& info) {
    return info.Query("SELECT id, 标题, 内容 FROM 考试信息表 ORDER BY rowid");
}

Result<std::vector<platform::db::Row>> ReadGuideRows(platform::db::Database& info) {
    return info.Query("SELECT * FROM wdb ORDER BY 1, rowid");
}

}  // namespace tavlen::common

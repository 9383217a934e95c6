#pragma once
// Small pieces shared by the question check's window-thread halves.
#include <optional>
#include <string>

#include "platform/db/database.h"

namespace tavlen::online {

// The stored stamp (输入日期) of a bank row; nullopt when there is no such row.
inline std::optional<std::string> StoredStamp(platform::db::Database& bank, const std::string& sql,
                                              const platform::db::Params& params) {
    auto rows = bank.Query(sql, params);
    if (!rows || rows->empty()) return std::nullopt;
    return rows->front()[0].asText();
}

}  // namespace tavlen::online

#pragma once
// The shapes the stores give their reads: the first row of a query, a count.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/db/database.h"

namespace tavlen::common {

// The first row read; nullopt when the query gave none, its error when it failed.
Result<std::optional<platform::db::Row>> FirstRow(Result<std::vector<platform::db::Row>> rows);
// A count read; 0 when the query gave no row, its error when it failed.
Result<std::int64_t> CountOf(Result<std::optional<platform::db::Value>> value);

}  // namespace tavlen::common

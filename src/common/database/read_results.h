#pragma once
// The shapes the stores give their reads: the first row of a query, a count.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/db/database.h"

namespace tavlen::modDB {

// The first row read; nullopt when the query gave none, its error when it failed.
Result<std::optional<db::Row>> FirstRow(Result<std::vector<db::Row>> rows);
// A count read; 0 when the query gave no row, its error when it failed.
Result<std::int64_t> CountOf(Result<std::optional<db::Value>> value);

}  // namespace tavlen::modDB

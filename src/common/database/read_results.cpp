/*
 * Reduces a query's result to one row or one number, keeping a failed query distinct from one that
 * found nothing.
 */
#include "common/database/read_results.h"

namespace tavlen::common {

Result<std::optional<platform::db::Row>> FirstRow(Result<std::vector<platform::db::Row>> rows) {
    if (!rows) return Error{rows.error()};
    if (rows->empty()) return std::optional<platform::db::Row>();
    // The vector came by value, so its row can be moved out.
    return std::optional<platform::db::Row>(std::move(rows->front()));
}

Result<std::int64_t> CountOf(Result<std::optional<platform::db::Value>> value) {
    if (!value) return Error{value.error()};
    return *value ? (*value)->asInt() : std::int64_t{0};
}

}  // namespace tavlen::common

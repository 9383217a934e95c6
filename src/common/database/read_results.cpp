#include "common/database/read_results.h"

namespace tavlen::modDB {

Result<std::optional<db::Row>> FirstRow(Result<std::vector<db::Row>> rows) {
    if (!rows) return Error{rows.error()};
    if (rows->empty()) return std::optional<db::Row>();
    return std::optional<db::Row>(std::move(rows->front()));
}

Result<std::int64_t> CountOf(Result<std::optional<db::Value>> value) {
    if (!value) return Error{value.error()};
    return *value ? (*value)->asInt() : std::int64_t{0};
}

}  // namespace tavlen::modDB

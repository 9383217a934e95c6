/*
 * Turns rows of the information file into InfoEntry values in the order the store returns them,
 * deciphering the guide's texts on the way.
 */
#include "shell/info_pages/info_entries.h"

#include "common/database/info_store.h"

namespace tavlen::shell {

Result<std::vector<InfoEntry>> ReadRelatedMaterial(platform::db::Database& info) {
    auto rows = common::ReadExamInfoRows(info);
    if (!rows) return Error{rows.error()};
    std::vector<InfoEntry> out;
    out.reserve(rows->size());
    // Relies on each row having at least three columns.
    for (const auto& r : *rows) out.push_back({r[0].asText(), r[1].asText(), r[2].asText()});
    return out;
}

Result<std::vector<InfoEntry>> ReadGuide(platform::db::Database& info, const common::jmjm& codec) {
    auto rows = common::ReadGuideRows(info);
    if (!rows) return Error{rows.error()};
    std::vector<InfoEntry> out;
    out.reserve(rows->size());
    for (const auto& r : *rows) {
        // Guards the access by position below; one short row fails the whole read and no partial
        // guide is returned.
        if (r.size() < 3) return Error{"wdb has fewer than three columns"};
        out.push_back({r[0].asText(), codec.jmDe(r[1].asText()), codec.jmDe(r[2].asText())});
    }
    return out;
}

}  // namespace tavlen::shell

#include "shell/info_pages/info_entries.h"

namespace tavlen::shell {

Result<std::vector<InfoEntry>> ReadRelatedMaterial(db::Database& info) {
    auto rows = info.Query("SELECT id, 标题, 内容 FROM 考试信息表 ORDER BY rowid");
    if (!rows) return Error{rows.error()};
    std::vector<InfoEntry> out;
    out.reserve(rows->size());
    for (const auto& r : *rows) out.push_back({r[0].asText(), r[1].asText(), r[2].asText()});
    return out;
}

Result<std::vector<InfoEntry>> ReadGuide(db::Database& info, const jmjm& codec) {
    auto rows = info.Query("SELECT * FROM wdb ORDER BY 1, rowid");
    if (!rows) return Error{rows.error()};
    std::vector<InfoEntry> out;
    out.reserve(rows->size());
    for (const auto& r : *rows) {
        if (r.size() < 3) return Error{"wdb has fewer than three columns"};
        out.push_back({r[0].asText(), codec.jmDe(r[1].asText()), codec.jmDe(r[2].asText())});
    }
    return out;
}

}  // namespace tavlen::shell

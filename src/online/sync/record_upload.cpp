#include "online/sync/record_upload.h"

#include <algorithm>
#include <optional>

#include "common/remote_sql/remote_statements.h"
#include "common/util/date_time_text.h"

namespace tavlen::online {
namespace {

constexpr const char* kTrackRows =
    "SELECT rowid, rq, da, xlh, zw FROM stgjb WHERE kh = ? AND km = ? AND bs = ? ORDER BY rowid";
constexpr const char* kFieldRows =
    "SELECT rowid, xj, jh, cc, dc, biaoji, fl, bj, ksda, xlh, zw FROM xjjhb "
    "WHERE kh = ? AND km = ? AND bs = ? ORDER BY rowid";

Result<UploadRows> ReadLocalRows(platform::db::Database& work, const platform::db::Params& key) {
    auto track = work.Query(kTrackRows, key);
    if (!track) return Error{track.error()};
    auto fields = work.Query(kFieldRows, key);
    if (!fields) return Error{fields.error()};
    return UploadRows{std::move(*track), std::move(*fields)};
}

bool SameValues(const std::vector<platform::db::Row>& a, const std::vector<platform::db::Row>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const platform::db::Row& x, const platform::db::Row& y) {
                          return std::equal(
                              x.values().begin(), x.values().end(), y.values().begin(),
                              y.values().end(),
                              [](const platform::db::Value& u, const platform::db::Value& v) {
                                  return u.type() == v.type() && u.asText() == v.asText();
                              });
                      });
}

// The attempt time as the server stores it: "YYYY-MM-DD HH:MM:SS" when it can be read.
std::string CanonicalTime(const std::string& rq) {
    const auto t = common::Parse(rq);
    return t ? common::Format(*t) : rq;
}

std::optional<std::int64_t> Number(const platform::db::Value& v) {
    if (v.isNull() || v.asText().empty()) return std::nullopt;
    return v.asInt();
}

}  // namespace

Status SendUploadRows(common::classSql& sql, const UploadRows& rows, const std::string& card,
                      const std::string& km, const std::string& bs) {
    TRY(common::remote::DeleteServerTrack(sql, km, bs, card));
    for (const platform::db::Row& r : rows.track) {
        const common::remote::TrackRecord record{
            CanonicalTime(r[1].asText()), r[2].asText(), bs, km, r[3].asText(), card};
        TRY(common::remote::InsertServerTrack(sql, record));
    }
    TRY(common::remote::DeleteServerAttributes(sql, km, bs, card));
    for (const platform::db::Row& r : rows.fields) {
        common::remote::AttributeRecord record;
        record.bs = bs;
        record.xj = r[1].asText();
        record.jh = r[2].asText();
        record.cc = Number(r[3]);
        record.dc = Number(r[4]);
        record.km = km;
        record.biaoji = r[5].asText();
        record.fl = r[6].asText();
        record.bj = r[7].asText();
        record.ksda = r[8].asText();
        record.xlh = r[9].asText();
        record.kh = card;
        TRY(common::remote::InsertServerAttributes(sql, record));
    }
    return Status::Ok();
}

Result<std::vector<QuestionKey>> PendingQuestions(platform::db::Database& work,
                                                  const std::string& card) {
    std::vector<QuestionKey> out;
    for (const char* sql : {"SELECT km, bs FROM stgjb WHERE kh = ? AND zw = '1' ORDER BY rowid",
                            "SELECT km, bs FROM xjjhb WHERE kh = ? AND zw = '1' ORDER BY rowid"}) {
        auto rows = work.Query(sql, {card});
        TRY(rows);
        for (const platform::db::Row& r : *rows) {
            QuestionKey key{r[0].asText(), r[1].asText()};
            if (std::find(out.begin(), out.end(), key) == out.end()) out.push_back(std::move(key));
        }
    }
    return out;
}

Result<UploadRows> ReadUploadRows(platform::db::Database& work, const std::string& card,
                                  const std::string& km, const std::string& bs) {
    return ReadLocalRows(work, {card, km, bs});
}

Status ClearUploadMarks(platform::db::Database& work, const std::string& card,
                        const std::string& km, const std::string& bs, const UploadRows& sent) {
    const platform::db::Params key{card, km, bs};
    return platform::db::Transact(work, [&](platform::db::Database& d) -> Status {
        auto now = ReadLocalRows(d, key);
        TRY(now);
        if (!SameValues(sent.track, now->track) || !SameValues(sent.fields, now->fields)) {
            return Status::Ok();  // still pending: the next slot sends the newer rows
        }
        TRY(d.Execute("UPDATE stgjb SET zw = '0' WHERE kh = ? AND km = ? AND bs = ?", key));
        TRY(d.Execute("UPDATE xjjhb SET zw = '0' WHERE kh = ? AND km = ? AND bs = ?", key));
        return Status::Ok();
    });
}

}  // namespace tavlen::online

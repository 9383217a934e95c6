#include "online/sync/record_download.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "common/remote_sql/remote_statements.h"
#include "common/util/date_time_text.h"
#include "common/util/numeric_value.h"
#include "online/sync/record_upload.h"
#include "papers/study_records.h"

namespace tavlen::online {
namespace {

// Shows the progress for the life of one download.
class ProgressShown {
  public:
    ProgressShown(online::SyncProgress& progress, int max) : progress_(progress) {
        progress_.Show(max);
    }
    ~ProgressShown() { progress_.Hide(); }

  private:
    online::SyncProgress& progress_;
};

// The server has more of the card's rows than the local table. A server count that cannot be
// read is an error: the caller must not take "nothing to download" for a finished download.
using LocalCount = Result<std::int64_t> (*)(platform::db::Database&, const std::string&);
Result<bool> ServerHasMore(platform::db::Database& work, LocalCount localCount,
                           const Result<std::int64_t>& serverCount, const std::string& card) {
    if (!serverCount) return Error{serverCount.error()};
    auto local = localCount(work, card);
    TRY(local);
    return *serverCount > *local;
}

std::optional<std::string> CanonicalTime(const std::string& text) {
    const auto t = common::Parse(text);
    if (!t) return std::nullopt;
    return common::Format(*t);
}

platform::db::Value NumberOrNull(const std::string& text) {
    if (text.empty()) return {};
    return ClampToWhole<std::int64_t>(common::NumericValue(text));
}

platform::db::Value Optional(const std::optional<std::int64_t>& v) {
    return v ? platform::db::Value(*v) : platform::db::Value();
}

// The track row is there already: same answer, question, subject and card, and the same time
// however either side spells it.
Result<bool> HasTrackRow(platform::db::Database& work, const common::remote::TrackRecord& r,
                         const std::string& card) {
    auto times = papers::ReadTrackRecordTimes(work, card, r.km, r.bs, r.da);
    TRY(times);
    const auto wanted = CanonicalTime(r.rq);
    return std::any_of(times->begin(), times->end(), [&](const std::string& rq) {
        const auto have = CanonicalTime(rq);
        return wanted && have ? *wanted == *have : rq == r.rq;
    });
}

// Adds the server's track rows that the local stgjb lacks; added rows are not marked for upload.
Status WriteTrackRows(platform::db::Database& d,
                      const std::vector<common::remote::TrackRecord>& rows, const std::string& card,
                      online::SyncProgress& progress) {
    if (rows.empty()) return Status::Ok();
    ProgressShown shown(progress, static_cast<int>(std::min<std::size_t>(rows.size(), INT32_MAX)));
    int n = 0;
    for (const common::remote::TrackRecord& r : rows) {
        progress.SetValue(++n);
        auto present = HasTrackRow(d, r, card);
        TRY(present);
        if (*present) continue;
        TRY(papers::AddTrackRecord(d, CanonicalTime(r.rq).value_or(r.rq), r.da, r.bs, r.km, r.xlh,
                                   card));
    }
    return Status::Ok();
}

// Copies the server's xjjhb rows: an existing local row of the question gets the server's study
// fields (its xlh stays), a missing one is added.
Status WriteAttributeRows(platform::db::Database& d,
                          const std::vector<common::remote::AttributeRecord>& rows,
                          const std::string& card, online::SyncProgress& progress) {
    if (rows.empty()) return Status::Ok();
    ProgressShown shown(progress, static_cast<int>(std::min<std::size_t>(rows.size(), INT32_MAX)));
    // Questions whose local change waits for upload keep it: the upload sends it later.
    const auto pendingList = PendingQuestions(d, card);
    TRY(pendingList);
    const std::set<QuestionKey> pending(pendingList->begin(), pendingList->end());
    int n = 0;
    for (const common::remote::AttributeRecord& r : rows) {
        progress.SetValue(++n);
        if (pending.count({r.km, r.bs})) continue;
        auto local = papers::FindStudyFieldRow(d, r.bs, r.km, card);
        TRY(local);
        const papers::StudyFieldValues values{NumberOrNull(r.xj),
                                              NumberOrNull(r.jh),
                                              Optional(r.cc),
                                              Optional(r.dc),
                                              r.biaoji,
                                              r.fl,
                                              r.bj,
                                              r.ksda};
        if (*local) {
            TRY(papers::OverwriteStudyFieldRow(d, **local, values));
        } else {
            TRY(papers::AddStudyFieldRow(d, r.bs, r.km, values, r.xlh, card));
        }
    }
    return Status::Ok();
}

}  // namespace

Status DownloadRecords(papers::PapersContext& ctx, common::classSql& serverWorkSql,
                       online::SyncProgress& progress) {
    platform::db::Database& work = ctx.work();
    const std::string& card = ctx.session.cardNumber;
    if (card.empty()) return Status::Ok();  // nobody signed in
    std::vector<common::remote::TrackRecord> track;
    const auto moreTrack =
        ServerHasMore(work, papers::CountCardTrackRecords,
                      common::remote::CountServerTrack(serverWorkSql, card), card);
    TRY(moreTrack);
    if (*moreTrack) {
        auto rows = common::remote::SelectServerTrack(serverWorkSql, card);
        TRY(rows);
        track = std::move(rows).value();
    }
    std::vector<common::remote::AttributeRecord> attributes;
    const auto moreAttributes =
        ServerHasMore(work, papers::CountCardStudyFieldRows,
                      common::remote::CountServerAttributes(serverWorkSql, card), card);
    TRY(moreAttributes);
    if (*moreAttributes) {
        auto rows = common::remote::SelectServerAttributes(serverWorkSql, card);
        TRY(rows);
        attributes = std::move(rows).value();
    }
    if (track.empty() && attributes.empty()) return Status::Ok();
    return platform::db::Transact(work, [&](platform::db::Database& d) -> Status {
        TRY(WriteTrackRows(d, track, card, progress));
        return WriteAttributeRows(d, attributes, card, progress);
    });
}

}  // namespace tavlen::online

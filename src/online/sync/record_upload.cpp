/*
 * Carries one question's study records from the local tables to the server. A caller takes a key
 * from PendingQuestions, reads its rows with ReadUploadRows, passes them to SendUploadRows and
 * then hands the same rows to ClearUploadMarks, which compares against them. The three local steps
 * forward to papers; only the sending maps columns itself.
 */
#include "online/sync/record_upload.h"

#include <optional>

#include "common/remote_sql/remote_statements.h"
#include "common/util/date_time_text.h"

namespace tavlen::online {
namespace {

// The attempt time as the server stores it: "YYYY-MM-DD HH:MM:SS" when it can be read.
std::string CanonicalTime(const std::string& rq) {
    // A text that cannot be parsed is sent as it stands, so the attempt is still uploaded.
    const auto t = common::Parse(rq);
    return t ? common::Format(*t) : rq;
}

// Null and empty text both become nullopt, so a missing value is not sent as a number.
std::optional<std::int64_t> Number(const platform::db::Value& v) {
    if (v.isNull() || v.asText().empty()) return std::nullopt;
    return v.asInt();
}

}  // namespace

Status SendUploadRows(common::classSql& sql, const UploadRows& rows, const std::string& card,
                      const std::string& km, const std::string& bs) {
    // The delete runs even when rows.track is empty: a question without local track rows ends with
    // none on the server.
    TRY(common::remote::DeleteServerTrack(sql, km, bs, card));
    for (const platform::db::Row& r : rows.track) {
        const common::remote::TrackRecord record{
            CanonicalTime(r[1].asText()), r[2].asText(), bs, km, r[3].asText(), card};
        TRY(common::remote::InsertServerTrack(sql, record));
    }
    TRY(common::remote::DeleteServerAttributes(sql, km, bs, card));
    for (const platform::db::Row& r : rows.fields) {
        // Columns are taken by position, so this mapping depends on the column order of
        // papers::ReadQuestionRecordRows. Subject, question and card come from the arguments, the
        // same key the delete used.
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
    return papers::ReadPendingUploadQuestions(work, card);
}

Result<UploadRows> ReadUploadRows(platform::db::Database& work, const std::string& card,
                                  const std::string& km, const std::string& bs) {
    return papers::ReadQuestionRecordRows(work, card, km, bs);
}

Status ClearUploadMarks(platform::db::Database& work, const std::string& card,
                        const std::string& km, const std::string& bs, const UploadRows& sent) {
    return papers::ClearUploadMarksIfUnchanged(work, card, km, bs, sent);
}

}  // namespace tavlen::online

/*
 * Keeps the study data of questions per card in two work tables: xjjhb for the fields of a
 * question and stgjb for its answer attempts. Setting a field or recording an answer marks rows as
 * pending with zw = '1'; the upload reads the pending questions and their rows, and the marks are
 * cleared only if those rows are still the same afterwards. The history page is built from the
 * attempts and writes the counts and mastery class it derives back to the field row. Writes that
 * belong together share a transaction, and such transactions are also entered from within one
 * another.
 */
#include "papers/study_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "common/database/read_results.h"
#include "common/remote_sql/server_date.h"
#include "common/util/date_time_text.h"
#include "common/util/numeric_value.h"
#include "common/util/text_chars.h"
#include "papers/question_id.h"
#include "papers/result_html.h"

namespace tavlen::papers {

// A column name cannot be bound as a parameter, so the SQL texts paste it in; taking it from this
// fixed list limits the pasted text to eight known names. A new enumerator needs its own case, or
// it ends at the last return and addresses ksda.
const char* StudyFieldColumn(StudyField field) {
    switch (field) {
        case StudyField::xj:
            return "xj";
        case StudyField::jh:
            return "jh";
        case StudyField::cc:
            return "cc";
        case StudyField::dc:
            return "dc";
        case StudyField::biaoji:
            return "biaoji";
        case StudyField::fl:
            return "fl";
        case StudyField::bj:
            return "bj";
        case StudyField::ksda:
            return "ksda";
    }
    return "ksda";
}

using papers::PapersContext;
using papers::StudyField;

namespace {

constexpr size_t kNoteChars = 200;
constexpr int kTrackHeadLines = 3;

// A number kept within [lo, hi]: a whole one as an integer, any other as a real.
platform::db::Value NumberWithin(std::string_view text, double lo, double hi) {
    // Clamping comes before the test for a whole number, so with the range 0..5 a 7 becomes the
    // integer 5, while 2.5 stays a real.
    const double v = std::clamp(common::NumericValue(text), lo, hi);
    if (v == std::floor(v)) return ClampToWhole<std::int64_t>(v);
    return v;
}

// The value a field is stored with: star level (0..5) and essential flag (0..1) as numbers, the
// note cut to its first 200 characters, the rest as given.
platform::db::Value StoredValue(StudyField field, const std::string& value) {
    switch (field) {
        case StudyField::xj:
            return NumberWithin(value, 0, 5);
        case StudyField::jh:
            return NumberWithin(value, 0, 1);
        case StudyField::bj:
            return common::textchars::LeftChars(value, kNoteChars);
        default:
            return value;
    }
}

// The three fields left out are those that BuildAnswerHistoryHtml derives from the attempts, so
// refreshing them on an existing row does not queue the question for upload.
bool FlagsUpload(StudyField field) {
    return field != StudyField::cc && field != StudyField::dc && field != StudyField::fl;
}

std::string Escape(std::string_view text) {
    return platform::text::HtmlEscape(text);
}

// A rate in percent to two decimals, written without trailing zeros ("66.67", "50").
std::string RateText(double rate) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::round(rate * 100.0) / 100.0);
    // Two decimals are always present here, so the stripping stops at the point at the latest:
    // "100.00" becomes "100." and then "100", keeping the zeros of the whole part.
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

struct TrackRow {
    std::int64_t rowid = 0;
    std::string rq;
    std::string da;
};

// Returns the session card's attempts at one question from oldest to newest by their stored text,
// with rowid settling ties. RecordAnswerAt compares neighbours and the history page numbers its
// lines by this order.
Result<std::vector<TrackRow>> ReadTrack(PapersContext& ctx, const std::string& km,
                                        const std::string& bs) {
    auto q = ctx.work().Query(
        "SELECT rowid, rq, da FROM stgjb WHERE kh = ? AND km = ? AND bs = ? ORDER BY rq, rowid",
        {ctx.session.cardNumber, km, bs});
    TRY(q);
    std::vector<TrackRow> rows;
    for (const auto& r : *q) rows.push_back({r[0].asInt(), r[1].asText(), r[2].asText()});
    return rows;
}

}  // namespace

// Reads the row with the lowest rowid, the same one SetQuestionStudyField updates, so a value
// written there is the one read back. A question without a row gives an empty text, not an error.
Result<std::string> ReadQuestionStudyField(PapersContext& ctx, const std::string& km,
                                           const std::string& bs, StudyField field) {
    const std::string sql = std::string("SELECT ") + papers::StudyFieldColumn(field) +
                            " FROM xjjhb WHERE km = ? AND bs = ? AND kh = ? ORDER BY rowid";
    auto v = ctx.work().QueryValue(sql, {km, bs, ctx.session.cardNumber});
    TRY(v);
    return *v ? (*v)->asText() : std::string();
}

// For callers that only display the value: a failed read is logged and then looks like an empty
// field. Code that must tell the two apart uses ReadQuestionStudyField.
std::string GetQuestionStudyField(PapersContext& ctx, const std::string& km, const std::string& bs,
                                  StudyField field) {
    auto v = ReadQuestionStudyField(ctx, km, bs, field);
    if (!v) ctx.log.Write("study field unreadable", v.error());
    return v.value_or(std::string());
}

// Updates the question's row or creates it with defaults first, inside one transaction, so no row
// stays behind with the defaults but without the requested value.
Status SetQuestionStudyField(PapersContext& ctx, const std::string& km, const std::string& bs,
                             StudyField field, const std::string& value) {
    // An empty id or "0" names no question: nothing is written and the call still succeeds.
    if (bs.empty() || bs == "0") return Ok();
    const std::string& card = ctx.session.cardNumber;
    const std::string serial = ctx.session.InstallSerial();
    const std::string column = papers::StudyFieldColumn(field);
    const platform::db::Value stored = StoredValue(field, value);

    return platform::db::Transact(ctx.work(), [&](platform::db::Database& work) -> Status {
        auto found = work.Query(
            "SELECT rowid FROM xjjhb WHERE km = ? AND bs = ? AND kh = ? ORDER BY rowid LIMIT 1",
            {km, bs, card});
        TRY(found);
        if (!found->empty()) {
            // The install serial is renewed with each write, whichever field changes;
            // BuildAnswerHistoryHtml relies on this when it compares xlh.
            TRY(work.Execute(
                "UPDATE xjjhb SET bs = ?, km = ?, xlh = ?, " + column + " = ? WHERE rowid = ?",
                {bs, km, serial, stored, (*found)[0][0].asInt()}));
            if (FlagsUpload(field)) TRY(MarkQuestionForUpload(ctx, bs, km));
            return Ok();
        }
        // A new row: the defaults, then the field. The row written is the one just inserted:
        // its rowid is taken only after the insert succeeded.
        TRY(
            work.Execute("INSERT INTO xjjhb (bs, km, xj, jh, biaoji, bj, ksda, xlh, kh) "
                         "VALUES (?, ?, 1, 0, '0', '', '', ?, ?)",
                         {bs, km, serial, card}));
        TRY(work.Execute("UPDATE xjjhb SET " + column + " = ? WHERE rowid = ?",
                         {stored, work.LastInsertRowId()}));
        // A new row is marked whatever the field, even a derived one, because the row as a whole
        // is new.
        return MarkQuestionForUpload(ctx, bs, km);
    });
}

// Marks all rows of the question in both tables, since ReadQuestionRecordRows later takes them
// together. It opens its own transaction although SetQuestionStudyField calls it from inside one,
// so Transact has to work nested.
Status MarkQuestionForUpload(PapersContext& ctx, const std::string& bs, const std::string& km) {
    // Comes before the writes, so the uploader is switched on even if the marks then fail.
    ctx.views.Uploader().SwitchOn();
    // The order card, id, subject follows the placeholders below and differs from the card,
    // subject, id order used by the upload functions.
    const platform::db::Params key{ctx.session.cardNumber, bs, km};
    return platform::db::Transact(ctx.work(), [&](platform::db::Database& work) -> Status {
        TRY(work.Execute("UPDATE stgjb SET zw = '1' WHERE kh = ? AND bs = ? AND km = ?", key));
        // The question's own pending mark: reaches the uploader also without track rows.
        TRY(work.Execute("UPDATE xjjhb SET zw = '1' WHERE kh = ? AND bs = ? AND km = ?", key));
        return Ok();
    });
}

Status RecordAnswer(PapersContext& ctx, const std::string& km, const std::string& bs,
                    const std::string& answer) {
    return RecordAnswerAt(ctx, km, bs, answer, common::GetServerDate(ctx.serverClock));
}

// Thins out attempts that lie close together and then adds the new one, all in one transaction, so
// old attempts are not lost when the insert fails. The attempt's time is fixed before the
// transaction and serves for both the comparisons and the stored row.
Status RecordAnswerAt(PapersContext& ctx, const std::string& km, const std::string& bs,
                      const std::string& answer, const std::string& serverTime) {
    // Without a server time the attempt is stamped with the local clock rather than lost; rows
    // after such a stamp were stamped by the server and are kept.
    auto t = common::Parse(serverTime);
    const bool localStamp = !t;
    if (localStamp) {
        t = common::Now(ctx.clock);
        ctx.log.Write("answer record of question " + bs,
                      "no server time, stamped with the local clock " + common::Format(*t));
    }
    return platform::db::Transact(ctx.work(), [&](platform::db::Database& work) -> Status {
        auto rows = ReadTrack(ctx, km, bs);
        TRY(rows);
        // Runs parallel to rows, so times[i] belongs to rows[i]. A stored time that does not parse
        // leaves an empty entry, and both loops below keep such a row.
        std::vector<std::optional<common::LocalTime>> times;
        for (const auto& r : *rows) times.push_back(common::Parse(r.rq));
        auto remove = [&](std::int64_t rowid) {
            return work.Execute("DELETE FROM stgjb WHERE rowid = ?", {rowid});
        };
        // Rows less than 120 minutes before the new attempt (or after it) give way to it.
        for (size_t i = 0; i < rows->size(); ++i) {
            // For a new attempt at 12:00 this loop removes a row stamped 10:01, 119 minutes
            // before, and leaves one stamped 10:00. A later row gives a negative distance and so
            // also falls below 120.
            if (!times[i] || common::MinutesBetween(*times[i], *t) >= 120) continue;
            // With a local stamp a later row is no proof of a stale record, because the local
            // clock may be behind the server's.
            if (localStamp && *times[i] > *t) continue;
            TRY(remove((*rows)[i].rowid));
        }
        // Of two neighbours less than 120 minutes apart the earlier goes.
        for (size_t j = 0; j + 1 < rows->size(); ++j)
            if (times[j] && times[j + 1] && common::MinutesBetween(*times[j], *times[j + 1]) < 120)
                TRY(remove((*rows)[j].rowid));
        // The row is inserted with zw = '1', so the attempt is pending at once without a call to
        // MarkQuestionForUpload.
        TRY(work.Execute(
            "INSERT INTO stgjb (bs, km, zw, rq, da, kh, xlh) VALUES (?, ?, '1', ?, ?, ?, ?)",
            {bs, km, common::Format(*t), answer, ctx.session.cardNumber,
             ctx.session.InstallSerial()}));
        // Runs inside the transaction, after the insert; its error is returned in the same way as
        // that of a failed write.
        TRY(ctx.views.Track().ShowQuestionTrack(km, bs));
        return Ok();
    });
}

// A failed read is logged and reported as 0, so the result alone does not prove that the question
// was never answered.
int CountAnswerRecords(PapersContext& ctx, const std::string& km, const std::string& bs) {
    auto v = ctx.work().QueryValue("SELECT count(*) FROM stgjb WHERE kh = ? AND km = ? AND bs = ?",
                                   {ctx.session.cardNumber, km, bs});
    if (!v) ctx.log.Write("answer records unreadable", v.error());
    return v && *v ? ClampInteger<int>((*v)->asInt()) : 0;
}

// Brings the two notations of true/false to one, T to A and F to B; any other text, lower case
// included, passes unchanged. A comparison must send both the answer and the key through it.
std::string NormalizeJudgeAnswer(std::string_view text) {
    if (text == "T") return "A";
    if (text == "F") return "B";
    return std::string(text);
}

// Builds the history in three steps: judge and render each attempt, assemble the page part with
// its summary line, then derive the mastery class and store it with the counts. Showing a question
// can therefore write to the work database. Without attempts the returned text is empty, but the
// class is still stored.
Result<std::string> BuildAnswerHistoryHtml(PapersContext& ctx, const std::string& km,
                                           const std::string& bs, int full) {
    // The key of the question; a missing bank row judges every attempt against "".
    std::string key;
    if (const auto id = papers::BankQuestionId(bs)) {
        auto v = ctx.bank().QueryValue("SELECT 正确项 FROM 题库表 WHERE 题型 = ? AND 标识 = ?",
                                       {km, *id});
        // An unreadable key is only logged and the page is still built, whereas unreadable
        // attempts further down end the call with an error.
        if (!v) ctx.log.Write("answer key unreadable", v.error());
        if (v && *v) key = (*v)->asText();
    }
    // Pictures of the program folder, as pages name them.
    const auto picture = [&](std::string_view relative) {
        return platform::text::LocalAddress(ctx.appPath + "/" + std::string(relative));
    };
    const std::string normKey = NormalizeJudgeAnswer(key);

    int right = 0, wrong = 0;
    // The first three attempts go to head and stay visible; later ones go to tail, which is shown
    // at once for full == 1 and otherwise sits in a part of its own behind a link.
    std::string head, tail;
    auto track = ReadTrack(ctx, km, bs);
    TRY(track);
    const std::vector<TrackRow>& rows = *track;
    for (size_t k = 0; k < rows.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        const bool ok = NormalizeJudgeAnswer(rows[k].da) == normKey;
        ok ? ++right : ++wrong;
        const auto t = common::Parse(rows[k].rq);
        char number[16];
        // Pads to three digits, so attempt 7 reads 007; larger numbers simply grow, and the buffer
        // holds any int.
        std::snprintf(number, sizeof number, "%03d", i);
        std::string line =
            std::string("第") + number + "次 时间 " + Escape(t ? common::Format(*t) : rows[k].rq) +
            " 您的答案 " + Escape(rows[k].da) + "  <img src='" +
            (ok ? picture("skin/public/tick.gif") + "' border=0 alt='做对了　' id=img"
                : picture("skin/public/cross.gif") + "' border=0 alt='做错了　' id=img") +
            std::to_string(i) + "><br>";
        (i <= kTrackHeadLines ? head : tail) += line;
    }

    const int attempts = right + wrong;
    double rate = 0;
    std::string html;
    if (attempts > 0) {
        // Rounds to two decimals by way of hundredths: 2 right of 3 gives 6666.67, rounded to
        // 6667, so 66.67. The class rules below compare this rounded rate.
        rate = std::round(static_cast<double>(right) / attempts * 100.0 * 100.0) / 100.0;
        html = "<br><img src='" + picture("help/tkcsimg/dengpao.gif") +
               "'  border='0'> 做题记录：(做对" + std::to_string(right) + "次，做错" +
               std::to_string(wrong) + "次，做对率" + RateText(rate) + "%)<br>" + head;
        if (full == 1) {
            html += tail;
            html += papers::kTrackHint;
        } else if (!tail.empty()) {
            // The id goes into a script string inside an attribute: quoted for the script,
            // then escaped for the attribute (the browser decodes the attribute first).
            const std::string id = Escape(bs);
            const std::string toggle =
                Escape("expandIt(" + platform::text::JsQuoted("T" + bs) + ");expandIt(" +
                       platform::text::JsQuoted("Y" + bs) + ");return false;");
            // The text stops inside the src attribute, right after the folder, so that both uses
            // below can append their own picture name and close the tag.
            const std::string link = "<a href='javascript:;' onclick=\"" + toggle +
                                     "\"><img src='" + picture("help/tkcsimg/");
            // With the practice window closed the hidden attempts pass through BuildSegmentsFont;
            // with it open they are inserted as they are.
            const bool wrapTail = !ctx.session.practiceWindowOpen;
            html += "<div class='showchild' id='T" + id + "Child'><table><tr><td>" + link +
                    "更多记录.gif' border='0'></a></td></tr></table></div>" +
                    "<div class='child' id='Y" + id + "Child'><table><tr><td>" + link +
                    "隐藏记录.gif' border='0'></a></td></tr><tr><td>" +
                    (wrapTail ? ctx.views.Track().BuildSegmentsFont(tail) : tail) +
                    "</td></tr></table></div>";
        } else {
            html += papers::kTrackHint;
        }
    }

    // The mastery class: of the rules below, the last that holds.
    std::string_view cls;
    // One right attempt is "done"; 1 of 2 gives 50 and "not mastered"; 1 of 3 gives 33.33 and
    // "focus"; 2 of 3 gives 66.67 and "mastered". A single attempt can only give 0 or 100, so no
    // rate falls between the rules.
    if (rate == 100 && attempts == 1) cls = papers::kClassDone;
    if (rate >= 50 && rate < 60) cls = papers::kClassNotMastered;
    if (rate < 50) cls = papers::kClassFocus;
    if (rate >= 60 && attempts > 1) cls = papers::kClassMastered;
    // Has to stay last: without attempts the rate is 0, and the test for less than 50 has already
    // chosen kClassFocus.
    if (attempts == 0) cls = papers::kClassNeverDone;
    // The derived fields are written only when they changed, so that showing a question again
    // writes nothing.
    auto stored = ctx.work().Query(
        "SELECT fl, cc, dc, xlh FROM xjjhb WHERE km = ? AND bs = ? AND kh = ? ORDER BY rowid "
        "LIMIT 1",
        {km, bs, ctx.session.cardNumber});
    // A failed read or a missing row counts as changed and leads to the writes below, which create
    // the row if needed. The counts are compared as text, so it does not matter whether the
    // columns return numbers or strings.
    const bool unchanged = stored && !stored->empty() && (*stored)[0][0].asText() == cls &&
                           (*stored)[0][1].asText() == std::to_string(wrong) &&
                           (*stored)[0][2].asText() == std::to_string(right) &&
                           (*stored)[0][3].asText() == ctx.session.InstallSerial();
    if (unchanged) return html;
    // The outer transaction joins the three calls, each of which opens its own, so the class and
    // the counts it rests on change together.
    TRY(platform::db::Transact(ctx.work(), [&](platform::db::Database&) -> Status {
        TRY(SetQuestionStudyField(ctx, km, bs, StudyField::fl, std::string(cls)));
        TRY(SetQuestionStudyField(ctx, km, bs, StudyField::cc, std::to_string(wrong)));
        TRY(SetQuestionStudyField(ctx, km, bs, StudyField::dc, std::to_string(right)));
        return Ok();
    }));
    return html;
}

// The row carries jh first and xj second; callers address the columns by that position.
Result<std::optional<platform::db::Row>> ReadRating(platform::db::Database& work,
                                                    const std::string& card,
                                                    const std::string& bs) {
    return common::FirstRow(
        work.Query("SELECT jh, xj FROM xjjhb WHERE bs = ? AND kh = ? LIMIT 1", {bs, card}));
}

// Sets one field in all existing rows of the card's subject. Unlike SetQuestionStudyField it
// stores the value as given, without clamping or shortening, adds no missing rows and sets no
// upload marks.
Status SetSubjectStudyField(platform::db::Database& work, const std::string& km,
                            const std::string& card, StudyField field,
                            const platform::db::Value& value) {
    auto r = work.Execute(
        std::string("UPDATE xjjhb SET ") + StudyFieldColumn(field) + " = ? WHERE km = ? AND kh = ?",
        {value, km, card});
    if (!r) return Error{r.error()};
    return Ok();
}

// Fields and attempts go in one transaction, so a failure does not leave attempts without their
// fields or the reverse.
Status DeleteSubjectStudyRecords(platform::db::Database& work, const std::string& km,
                                 const std::string& card) {
    return platform::db::Transact(work, [&](platform::db::Database& d) -> Status {
        TRY(d.Execute("DELETE FROM xjjhb WHERE km = ? AND kh = ?", {km, card}));
        TRY(d.Execute("DELETE FROM stgjb WHERE km = ? AND kh = ?", {km, card}));
        return Ok();
    });
}

// The same pairing for the whole card, across all its subjects.
Status DeleteStudyRecords(platform::db::Database& work, const std::string& card) {
    return platform::db::Transact(work, [&](platform::db::Database& d) -> Status {
        TRY(d.Execute("DELETE FROM xjjhb WHERE kh = ?", {card}));
        TRY(d.Execute("DELETE FROM stgjb WHERE kh = ?", {card}));
        return Ok();
    });
}

// Streams the attempts instead of collecting them, for every card that has any in the subject. The
// callback gets the live statement, positioned on columns bs, rq, rowid and da, and must take what
// it needs before returning, as the next step replaces the row. Sorting by bs keeps a question's
// attempts adjacent.
Status ForEachSubjectTrackRecord(platform::db::Database& work, const std::string& km,
                                 const std::function<void(const platform::db::Statement&)>& row) {
    auto st = work.Prepare("SELECT bs, rq, rowid, da FROM stgjb WHERE km = ? ORDER BY bs, rq");
    if (!st) return Error{st.error()};
    st->Bind(1, km);
    while (st->Step()) row(*st);
    // The loop ends in the same way at the last row and at a failure, so the error is checked
    // afterwards.
    if (!st->error().empty()) return Error{st->error()};
    return Ok();
}

namespace {

// Both queries include rowid and zw because their results double as a snapshot: a replaced row or
// a changed mark shows up in the comparison. The fixed order by rowid lets two snapshots be
// compared row by row.
constexpr const char* kQuestionTrackRows =
    "SELECT rowid, rq, da, xlh, zw FROM stgjb WHERE kh = ? AND km = ? AND bs = ? ORDER BY rowid";
constexpr const char* kQuestionFieldRows =
    "SELECT rowid, xj, jh, cc, dc, biaoji, fl, bj, ksda, xlh, zw FROM xjjhb "
    "WHERE kh = ? AND km = ? AND bs = ? ORDER BY rowid";

Result<std::int64_t> CountOf(platform::db::Database& work, const std::string& sql,
                             const std::string& card) {
    auto n = work.QueryValue(sql, {card});
    TRY(n);
    return *n ? (*n)->asInt() : 0;
}

Status Run(platform::db::Database& work, const std::string& sql,
           const platform::db::Params& params) {
    auto r = work.Execute(sql, params);
    if (!r) return Error{r.error()};
    return Ok();
}

// The key must hold card, subject and question id in that order, to match the placeholders of both
// queries.
Result<QuestionRecordRows> ReadRecordRows(platform::db::Database& work,
                                          const platform::db::Params& key) {
    auto track = work.Query(kQuestionTrackRows, key);
    if (!track) return Error{track.error()};
    auto fields = work.Query(kQuestionFieldRows, key);
    if (!fields) return Error{fields.error()};
    return QuestionRecordRows{std::move(*track), std::move(*fields)};
}

bool SameValues(const std::vector<platform::db::Row>& a, const std::vector<platform::db::Row>& b) {
    // The four-iterator form of std::equal also compares the lengths, so an added or deleted row
    // makes the lists differ; the inner call does the same for columns.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const platform::db::Row& x, const platform::db::Row& y) {
                          return std::equal(
                              x.values().begin(), x.values().end(), y.values().begin(),
                              y.values().end(),
                              [](const platform::db::Value& u, const platform::db::Value& v) {
                                  // Comparing the type as well keeps NULL apart from an empty text
                                  // and the number 1 apart from the text "1".
                                  return u.type() == v.type() && u.asText() == v.asText();
                              });
                      });
}

}  // namespace

Result<std::int64_t> CountCardTrackRecords(platform::db::Database& work, const std::string& card) {
    return CountOf(work, "SELECT count(*) FROM stgjb WHERE kh = ?", card);
}

Result<std::int64_t> CountCardStudyFieldRows(platform::db::Database& work,
                                             const std::string& card) {
    return CountOf(work, "SELECT count(*) FROM xjjhb WHERE kh = ?", card);
}

// Returns the time of every attempt with exactly this answer text. The query sets no order, so
// callers should not rely on one.
Result<std::vector<std::string>> ReadTrackRecordTimes(platform::db::Database& work,
                                                      const std::string& card,
                                                      const std::string& km, const std::string& bs,
                                                      const std::string& da) {
    auto rows = work.Query("SELECT rq FROM stgjb WHERE kh = ? AND km = ? AND bs = ? AND da = ?",
                           {card, km, bs, da});
    if (!rows) return Error{rows.error()};
    std::vector<std::string> out;
    out.reserve(rows->size());
    for (const platform::db::Row& row : *rows) out.push_back(row[0].asText());
    return out;
}

// Adds the attempt as given, without the 120-minute thinning of RecordAnswerAt and without setting
// zw.
Status AddTrackRecord(platform::db::Database& work, const std::string& rq, const std::string& da,
                      const std::string& bs, const std::string& km, const std::string& xlh,
                      const std::string& card) {
    return Run(work, "INSERT INTO stgjb (rq, da, bs, km, xlh, kh) VALUES (?, ?, ?, ?, ?, ?)",
               {rq, da, bs, km, xlh, card});
}

// Separates two outcomes: an error means the read failed, while an empty optional inside a success
// means that the question has no field row yet. The rowid found is what OverwriteStudyFieldRow
// expects.
Result<std::optional<std::int64_t>> FindStudyFieldRow(platform::db::Database& work,
                                                      const std::string& bs, const std::string& km,
                                                      const std::string& card) {
    auto row =
        work.QueryValue("SELECT rowid FROM xjjhb WHERE bs = ? AND km = ? AND kh = ? ORDER BY rowid",
                        {bs, km, card});
    TRY(row);
    if (!*row) return std::optional<std::int64_t>();
    return std::optional<std::int64_t>((*row)->asInt());
}

// Replaces the eight study fields and leaves the question's identity, the install serial and the
// upload mark alone. A rowid that no longer exists changes nothing and still counts as success.
Status OverwriteStudyFieldRow(platform::db::Database& work, std::int64_t rowid,
                              const StudyFieldValues& v) {
    return Run(work,
               "UPDATE xjjhb SET xj = ?, jh = ?, cc = ?, dc = ?, biaoji = ?, fl = ?, "
               "bj = ?, ksda = ? WHERE rowid = ?",
               {v.xj, v.jh, v.cc, v.dc, v.biaoji, v.fl, v.bj, v.ksda, rowid});
}

// The counterpart for a question without a row: it takes the identity and the serial from the
// caller and does not set zw.
Status AddStudyFieldRow(platform::db::Database& work, const std::string& bs, const std::string& km,
                        const StudyFieldValues& v, const std::string& xlh,
                        const std::string& card) {
    return Run(work,
               "INSERT INTO xjjhb (bs, xj, jh, cc, dc, km, biaoji, fl, bj, ksda, xlh, kh) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {bs, v.xj, v.jh, v.cc, v.dc, km, v.biaoji, v.fl, v.bj, v.ksda, xlh, card});
}

// Looks in both tables because a mark may exist in only one of them: a question with a changed
// star level but no attempts is pending in xjjhb alone.
Result<std::vector<RecordQuestion>> ReadPendingUploadQuestions(platform::db::Database& work,
                                                               const std::string& card) {
    std::vector<RecordQuestion> out;
    for (const char* sql : {"SELECT km, bs FROM stgjb WHERE kh = ? AND zw = '1' ORDER BY rowid",
                            "SELECT km, bs FROM xjjhb WHERE kh = ? AND zw = '1' ORDER BY rowid"}) {
        auto rows = work.Query(sql, {card});
        TRY(rows);
        for (const platform::db::Row& r : *rows) {
            RecordQuestion key{r[0].asText(), r[1].asText()};
            // Three pending attempts at one question yield a single entry; the first occurrence
            // fixes its place, with questions from stgjb ahead of those found only in xjjhb.
            if (std::find(out.begin(), out.end(), key) == out.end()) out.push_back(std::move(key));
        }
    }
    return out;
}

// The result should be kept unchanged until the upload is over, because
// ClearUploadMarksIfUnchanged compares the tables with it.
Result<QuestionRecordRows> ReadQuestionRecordRows(platform::db::Database& work,
                                                  const std::string& card, const std::string& km,
                                                  const std::string& bs) {
    return ReadRecordRows(work, {card, km, bs});
}

Status ClearUploadMarksIfUnchanged(platform::db::Database& work, const std::string& card,
                                   const std::string& km, const std::string& bs,
                                   const QuestionRecordRows& sent) {
    const platform::db::Params key{card, km, bs};
    return platform::db::Transact(work, [&](platform::db::Database& d) -> Status {
        // The rows are read again in the same transaction that clears the marks, so the comparison
        // and the clearing belong to one unit. An answer recorded during the upload changes the
        // attempts, the lists differ and the question stays pending.
        auto now = ReadRecordRows(d, key);
        TRY(now);
        if (!SameValues(sent.track, now->track) || !SameValues(sent.fields, now->fields)) {
            return Status::Ok();  // still pending: the next slot sends the newer rows
        }
        TRY(d.Execute("UPDATE stgjb SET zw = '0' WHERE kh = ? AND km = ? AND bs = ?", key));
        TRY(d.Execute("UPDATE xjjhb SET zw = '0' WHERE kh = ? AND km = ? AND bs = ?", key));
        return Status::Ok();
    });
}

}  // namespace tavlen::papers

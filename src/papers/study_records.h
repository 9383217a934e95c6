#pragma once
// What the system remembers about each question the signed-in card has met: the study fields
// (xjjhb), the answer track of timed attempts (stgjb) with its upload flags and the mastery
// class derived from the track.
// The card is always TestSession::cardNumber; the installation serial TestSession::InstallSerial().
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "papers/papers_context.h"

namespace tavlen::papers {

// The study fields that can be written; each names one fixed xjjhb column.
enum class StudyField { xj, jh, cc, dc, biaoji, fl, bj, ksda };
// The column of a field ("xj", "jh", ...).
const char* StudyFieldColumn(StudyField field);

// The mastery classes written to fl.
inline constexpr std::string_view kClassDone = "已经做过";
inline constexpr std::string_view kClassNotMastered = "尚未掌握";
inline constexpr std::string_view kClassFocus = "重点掌握";
inline constexpr std::string_view kClassMastered = "已经掌握";
inline constexpr std::string_view kClassNeverDone = "从未做过";

// Shown when the fields derived from a question's track cannot be written.
inline constexpr const char* kTrackFailedMessage = "做题记录出错！本题的做题记录未能更新。";

// The hint that ends a full track.
inline constexpr std::string_view kTrackHint = "(提示：做题记录的记录周期为2小时内只记录最后一次)";

// The text of the field in the card's xjjhb row of (km, bs); "" when there is no row or the
// value is NULL; an error when xjjhb cannot be read.
Result<std::string> ReadQuestionStudyField(papers::PapersContext& ctx, const std::string& km,
                                           const std::string& bs, papers::StudyField field);

// ReadQuestionStudyField for display: a read that failed is logged and shows "".
std::string GetQuestionStudyField(papers::PapersContext& ctx, const std::string& km,
                                  const std::string& bs, papers::StudyField field);

// Writes one field. Nothing happens for bs "0" or "". xj and jh are stored as numbers; bj keeps
// its first 200 characters. Writing xj, jh, biaoji, bj or ksda, or creating the row, flags the
// question for upload; cc, dc and fl on an existing row flag nothing.
// All of it or nothing is written.
Status SetQuestionStudyField(papers::PapersContext& ctx, const std::string& km,
                             const std::string& bs, papers::StudyField field,
                             const std::string& value);

// Flags the question's records for upload (its stgjb rows and its own pending mark in xjjhb,
// so that a question without track rows is uploaded too) and switches the uploader on.
Status MarkQuestionForUpload(papers::PapersContext& ctx, const std::string& bs,
                             const std::string& km);

// Records one attempt in stgjb at the server clock, keeping no two rows of the question less
// than 120 minutes apart, then refreshes the track on the page. Without a server time the
// attempt is stamped with the local clock (and the log says so), and rows later than that stamp
// are kept. The track rows and the fields the refresh derives from them are
// written together or not at all.
Status RecordAnswer(papers::PapersContext& ctx, const std::string& km, const std::string& bs,
                    const std::string& answer);
// The same at a server time read beforehand (so that no transaction waits on the server).
Status RecordAnswerAt(papers::PapersContext& ctx, const std::string& km, const std::string& bs,
                      const std::string& answer, const std::string& serverTime);

// Number of the card's stgjb rows of (km, bs); a read that failed is logged and counts 0.
int CountAnswerRecords(papers::PapersContext& ctx, const std::string& km, const std::string& bs);

// The track HTML of the question; also writes cc, dc and fl. full = 1 lists every attempt; any
// other value folds away the attempts after the third. Answers are HTML-escaped.
Result<std::string> BuildAnswerHistoryHtml(papers::PapersContext& ctx, const std::string& km,
                                           const std::string& bs, int full);

// "A" for "T", "B" for "F", any other text unchanged.
std::string NormalizeJudgeAnswer(std::string_view text);

// The rating fields of the card's xjjhb row of question bs: jh, xj in that order; nullopt when
// there is no row.
Result<std::optional<platform::db::Row>> ReadRating(platform::db::Database& work,
                                                    const std::string& card, const std::string& bs);
// Sets one field of every xjjhb row of the subject and card (nothing is flagged for upload).
Status SetSubjectStudyField(platform::db::Database& work, const std::string& km,
                            const std::string& card, StudyField field,
                            const platform::db::Value& value);
// Deletes the card's study fields and answer track of one subject, or of every subject, all or
// nothing.
Status DeleteSubjectStudyRecords(platform::db::Database& work, const std::string& km,
                                 const std::string& card);
Status DeleteStudyRecords(platform::db::Database& work, const std::string& card);
// The answer track of a subject (every card) by question and time, handed to `row` one record at
// a time as bs, rq, rowid, da; a failed read is the error.
Status ForEachSubjectTrackRecord(platform::db::Database& work, const std::string& km,
                                 const std::function<void(const platform::db::Statement&)>& row);

// The exchange with the server's copy of both tables (upload and download).

// Number of the card's stgjb rows, and of its xjjhb rows; a failed read is the error.
Result<std::int64_t> CountCardTrackRecords(platform::db::Database& work, const std::string& card);
Result<std::int64_t> CountCardStudyFieldRows(platform::db::Database& work, const std::string& card);
// The times (rq, as stored) of the card's stgjb rows of (km, bs) with answer da.
Result<std::vector<std::string>> ReadTrackRecordTimes(platform::db::Database& work,
                                                      const std::string& card,
                                                      const std::string& km, const std::string& bs,
                                                      const std::string& da);
// Adds one stgjb row, not marked for upload.
Status AddTrackRecord(platform::db::Database& work, const std::string& rq, const std::string& da,
                      const std::string& bs, const std::string& km, const std::string& xlh,
                      const std::string& card);

// The study fields of one xjjhb row as written by a download.
struct StudyFieldValues {
    platform::db::Value xj, jh, cc, dc, biaoji, fl, bj, ksda;
};
// The rowid of the card's first xjjhb row of (km, bs); nullopt when there is none.
Result<std::optional<std::int64_t>> FindStudyFieldRow(platform::db::Database& work,
                                                      const std::string& bs, const std::string& km,
                                                      const std::string& card);
// Overwrites the study fields of one xjjhb row (its xlh and mark stay).
Status OverwriteStudyFieldRow(platform::db::Database& work, std::int64_t rowid,
                              const StudyFieldValues& values);
// Adds one xjjhb row, not marked for upload.
Status AddStudyFieldRow(platform::db::Database& work, const std::string& bs, const std::string& km,
                        const StudyFieldValues& values, const std::string& xlh,
                        const std::string& card);

// A question of the card: (km, bs).
using RecordQuestion = std::pair<std::string, std::string>;
// The card's questions with a pending mark: those of flagged track rows in row order, then
// those flagged only in their study fields; an error when either table cannot be read.
Result<std::vector<RecordQuestion>> ReadPendingUploadQuestions(platform::db::Database& work,
                                                               const std::string& card);

// A question's local rows of both tables as read for one upload: track rows as rowid, rq, da,
// xlh, zw; study field rows as rowid, xj, jh, cc, dc, biaoji, fl, bj, ksda, xlh, zw.
struct QuestionRecordRows {
    std::vector<platform::db::Row> track;
    std::vector<platform::db::Row> fields;
};
Result<QuestionRecordRows> ReadQuestionRecordRows(platform::db::Database& work,
                                                  const std::string& card, const std::string& km,
                                                  const std::string& bs);
// In one transaction: clears the question's pending marks in both tables, unless its rows
// differ from `sent` (the question then stays pending).
Status ClearUploadMarksIfUnchanged(platform::db::Database& work, const std::string& card,
                                   const std::string& km, const std::string& bs,
                                   const QuestionRecordRows& sent);

}  // namespace tavlen::papers

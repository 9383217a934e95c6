#pragma once
// The upload of one question's study records to the server's copy: the server rows of the card,
// subject and question in both tables (stgjb, xjjhb) are replaced by the local ones. The local
// pending marks (zw = "1") are cleared only after every statement succeeded and only when the
// question's local rows did not change meanwhile; otherwise the question stays pending.
#include <string>
#include <vector>

#include "common/remote_sql/class_sql.h"
#include "papers/papers_context.h"
#include "papers/study_records.h"
#include "platform/result.h"

namespace tavlen::online {

// A question of the card: (km, bs).
using QuestionKey = papers::RecordQuestion;

// The card's questions with a pending mark: those of flagged track rows in row order, then
// those flagged only in their study fields; an error when either table cannot be read.
Result<std::vector<QuestionKey>> PendingQuestions(platform::db::Database& work,
                                                  const std::string& card);

// A question's local rows of both tables as read for one upload.
using UploadRows = papers::QuestionRecordRows;
Result<UploadRows> ReadUploadRows(platform::db::Database& work, const std::string& card,
                                  const std::string& km, const std::string& bs);

// Sends the delete and the inserts of both tables in order and stops at the first failure (the
// error); the next upload of the question starts again with the deletes, so a cut in the
// middle is repaired and nothing is duplicated. Touches no local database: it may run off the
// window thread.
Status SendUploadRows(common::classSql& serverWorkSql, const UploadRows& rows,
                      const std::string& card, const std::string& km, const std::string& bs);

// After every statement succeeded: clears the question's marks, unless its local rows changed
// since they were read for the upload (it then stays pending).
Status ClearUploadMarks(platform::db::Database& work, const std::string& card,
                        const std::string& km, const std::string& bs, const UploadRows& sent);

}  // namespace tavlen::online

#pragma once
// The download of the card's study records from the server's copy into the local tables. A
// table is downloaded only when the server holds more of the card's rows than the local table;
// both tables are read from the server first, then written in one local transaction (an error
// or a kill leaves both as they were), never over a question whose local records wait for
// upload. A server or local table that cannot be read is an error.
#include "common/remote_sql/class_sql.h"
#include "online/sync/sync_progress.h"
#include "papers/papers_context.h"
#include "platform/result.h"

namespace tavlen::online {

// Adds the server's track rows that the local stgjb lacks (same time, answer, question,
// subject and card), then copies the server's xjjhb rows: an existing local row of the question
// gets the server's study fields (its xlh stays), a missing one is added. Downloaded rows are not
// marked for upload.
Status DownloadRecords(papers::PapersContext& ctx, common::classSql& serverWorkSql,
                       online::SyncProgress& progress);

}  // namespace tavlen::online

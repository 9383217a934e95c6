#pragma once
// The download of the card's study records from the server's copy into the local tables. Each
// table is downloaded only when the server holds more of the card's rows than the local table,
// in one local transaction (an error leaves the table as it was), and never over a question
// whose local records wait for upload. A server that cannot be read is an error.
#include "common/remote_sql/class_sql.h"
#include "online/sync/sync_progress.h"
#include "papers/papers_context.h"
#include "platform/result.h"

namespace tavlen::modcommon {

// Adds the server's track rows that the local stgjb lacks (same time, answer, question,
// subject and card); added rows are not marked for upload.
Status DownloadTrackRecords(papers::PapersContext& ctx, classSql& serverWorkSql,
                            online::SyncProgress& progress);

// Copies the server's xjjhb rows: an existing local row of the question gets the server's study
// fields (its xlh stays), a missing one is added.
Status DownloadAttributeRecords(papers::PapersContext& ctx, classSql& serverWorkSql,
                                online::SyncProgress& progress);

}  // namespace tavlen::modcommon

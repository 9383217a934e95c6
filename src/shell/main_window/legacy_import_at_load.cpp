/*
 * Runs the import of an older history between an announcement and a closing message, and does
 * nothing when no such history is open.
 */
#include "shell/main_window/legacy_import_at_load.h"

#include "common/database/databases.h"
#include "platform/ui/failure_report.h"

namespace tavlen::shell {

void ImportLegacyHistoryAtLoad(papers::PapersContext& ctx, papers::LegacyImportProgress& progress) {
    if (!ctx.dbs.legacy) return;
    ctx.prompt.Message(kLegacyImportAsk);
    // ReportFailure returns true on success, so the done message never follows a failed import.
    if (platform::ui::ReportFailure(ctx.prompt, ctx.log,
                                    papers::ImportLegacyHistoryFile(ctx, progress),
                                    papers::kLegacyImportFailed)) {
        ctx.prompt.Message(papers::kLegacyImportDone);
    }
}

}  // namespace tavlen::shell

#include "shell/main_window/legacy_import_at_load.h"

#include "common/database/databases.h"
#include "platform/ui/failure_report.h"

namespace tavlen::shell {

void ImportLegacyHistoryAtLoad(papers::PapersContext& ctx, papers::LegacyImportProgress& progress) {
    if (!ctx.dbs.legacy) return;
    ctx.prompt.Message(kLegacyImportAsk);
    if (ui::ReportFailure(ctx.prompt, ctx.log, modcommon::ImportLegacyHistoryFile(ctx, progress),
                          modcommon::kLegacyImportFailed)) {
        ctx.prompt.Message(modcommon::kLegacyImportDone);
    }
}

}  // namespace tavlen::shell

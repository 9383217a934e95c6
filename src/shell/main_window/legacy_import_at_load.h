#pragma once
// The last step of the main window's load before its start time: an older release's history
// file, when present, is imported once, with the candidate told before and after.
#include "papers/legacy_import.h"
#include "papers/papers_context.h"

namespace tavlen::shell {

inline constexpr const char* kLegacyImportAsk =
    "点击确定开始导入用户历史做题记录！\r\n\r\n(提示：在此期间请等待，请勿执行其它操作！)";

// Does nothing without a history file. A failed import is shown once and leaves the file in
// place, so that it runs again at the next start.
void ImportLegacyHistoryAtLoad(papers::PapersContext& ctx, papers::LegacyImportProgress& progress);

}  // namespace tavlen::shell

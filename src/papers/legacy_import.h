#pragma once
// The one-time import of an older release's history file (dll/win32xx.dat): recent papers with
// their answers, marks and notes, star and essential flags, stored papers and their questions.
#include <string>
#include <vector>

#include "papers/papers_context.h"
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::papers {

// The progress window of the import (the notice window and the main window's bar).
class LegacyImportProgress {
  public:
    virtual ~LegacyImportProgress() = default;
    virtual void ShowTip(const std::string& html) = 0;
    virtual void SetBar(int maximum, int value) = 0;
    virtual void Hide() = 0;
};

inline constexpr const char* kLegacyImportTip =
    "正在导入最近做过的试卷...<br>正在导入试卷列表...<br>正在导入做过的试卷明细...";
inline constexpr const char* kLegacyImportDone = "导入用户历史做题记录成功完成！";
inline constexpr const char* kLegacyImportFailed =
    "导入用户历史做题记录未能完成，下次启动时将重新导入！";

// The elements of a "_"-joined list of the history file, in order ("" gives one empty element).
std::vector<std::string> LegacyListElements(const std::string& text);

// Imports the open history file into the work file in one transaction: either all of it is
// written or nothing is. The server clock is read first and answers are recorded at its time
// (at the local clock's when it cannot be read); a question with a mark or a note but no answer
// gets its study fields and no attempt. Ids that name no question of the bank are skipped and
// counted in the log.
Status ImportLegacyHistory(papers::PapersContext& ctx, platform::db::Database& legacy,
                           papers::LegacyImportProgress& progress);

// When the history file is open (ctx.dbs.legacy): imports it, and only once the import has been
// committed closes it and moves it aside to dll/win32xx.dat.bak, so that a failed or interrupted
// import runs again at the next start. Without a history file nothing happens.
Status ImportLegacyHistoryFile(papers::PapersContext& ctx, papers::LegacyImportProgress& progress);

}  // namespace tavlen::papers

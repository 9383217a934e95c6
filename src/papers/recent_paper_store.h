#pragma once
// The writes of the recent-paper registry 最近试卷表 that the recent-paper window makes.
#include "platform/db/database.h"

namespace tavlen::papers {

// Drops the derived papers (names holding "错题试卷" or "未做试题") from the registry.
Status DropDerivedRecentPapers(platform::db::Database& work);
// Empties the registry.
Status DeleteRecentPapers(platform::db::Database& work);
// Every named paper starts again from its first question (正确率 = "1").
Status ResetRecentResumePoints(platform::db::Database& work);

}  // namespace tavlen::papers

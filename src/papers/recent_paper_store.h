#pragma once
// The recent-paper registry 最近试卷表: its list and its writes.
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::papers {

// One line of the recent-paper list.
struct RecentPaper {
    std::string key;          // 试卷名称
    std::string resumePoint;  // 正确率: the question reached, "" = from the start
    std::string count;        // 成绩: the number of questions
    std::string openedAt;     // 首次做卷日期: when it was last opened
};

// The newest 100 recent papers, newest first; papers started at the same time in name order,
// so that the list and the command that opens its n-th line agree.
Result<std::vector<RecentPaper>> RecentPapers(platform::db::Database& work);

// Drops the derived papers (names holding "错题试卷" or "未做试题") from the registry.
Status DropDerivedRecentPapers(platform::db::Database& work);
// Drops one paper from the registry.
Status DeleteRecentPaper(platform::db::Database& work, const std::string& key);
// The paper's typed answers become `answers` and it starts again from its first question.
Status ClearRecentPaperAnswers(platform::db::Database& work, const std::string& key,
                               const std::string& answers);
// Adds a row brought over from an old installation: first-opened date, name, key list, id
// list, count, resume point, marks and notes, in that order; no typed answers.
Status AddImportedRecentPaper(platform::db::Database& work, const platform::db::Params& row);
// Empties the registry.
Status DeleteRecentPapers(platform::db::Database& work);
// Every named paper starts again from its first question (正确率 = "1").
Status ResetRecentResumePoints(platform::db::Database& work);

}  // namespace tavlen::papers

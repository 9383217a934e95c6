#include "papers/recent_paper_store.h"

namespace tavlen::papers {
namespace {

Status Run(platform::db::Database& work, const char* sql) {
    auto r = work.Execute(sql);
    if (!r) return Error{r.error()};
    return Ok();
}

}  // namespace

Status DropDerivedRecentPapers(platform::db::Database& work) {
    return Run(work,
               "DELETE FROM 最近试卷表 WHERE instr(试卷名称, '错题试卷') > 0 OR "
               "instr(试卷名称, '未做试题') > 0");
}

Status DeleteRecentPapers(platform::db::Database& work) {
    return Run(work, "DELETE FROM 最近试卷表");
}

Status ResetRecentResumePoints(platform::db::Database& work) {
    return Run(work, "UPDATE 最近试卷表 SET 正确率 = '1' WHERE COALESCE(试卷名称, '') <> ''");
}

}  // namespace tavlen::papers

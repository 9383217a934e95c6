#pragma once
// Rebuilding a derived paper from the right/wrong table of the last hand-in: the wrong
// questions ("错题试卷") or the unanswered ones ("未做试题").
#include <string>

#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::papers {

// Replaces the 测试表 rows of derivedKey (a base key followed by "_错题试卷") with the zwb rows
// judged "错误", numbered from 1, their answers kept in 输入答案. Gives 1 when it wrote rows,
// 0 when there were none (the derived paper is then empty). A key without the suffix is
// refused, so that no stored paper is ever deleted here.
Result<int> Ctcz(platform::db::Database& work, const std::string& derivedKey);

// The same for a key ending in "_未做试题" and the zwb rows judged "未做".
Result<int> Wzst(platform::db::Database& work, const std::string& derivedKey);

}  // namespace tavlen::papers

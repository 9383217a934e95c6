#pragma once
// The right/wrong table zwb of the last hand-in: one row per question of the answer sheet,
// judged from the answer saved in the card's study record.
#include <string>

#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::papers {

// frmMain.Zwmx: replaces the rows of zwb with the paper's questions in 题号 order of its answer
// sheet (输入表): the bank key, the sheet's answer, the saved answer (xjjhb.ksda of the card)
// with its verdict, and the question's mark. All in one transaction.
Status RebuildRightWrongTable(platform::db::Database& work, platform::db::Database& bank,
                              const std::string& cardNumber, const std::string& paperKey);

}  // namespace tavlen::papers

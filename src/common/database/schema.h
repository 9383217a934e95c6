#pragma once
// The DDL of every local table, in one place: used by mkbank to lay out the program folder's
// databases and by the test fixtures.
#include <string>

namespace tavlen::schema {

// dll/win32tk.dat: 题库表, tklrzb, tklrtxb.
const std::string& BankDdl();
// dll/win32xxb.dat: papers, answer sheet, results, study records, options, preview sample.
// txsetb is not here: the program creates it (see database files).
const std::string& WorkDdl();
// dll/win32xg.dat: 考试信息表, wdb.
const std::string& InfoDdl();
// dll/win32xx.dat, the legacy history (test fixtures only).
const std::string& LegacyDdl();
// The statement that creates the paper-structure table.
const std::string& KindSettingsDdl();
// The statement that gives a work file made without it the answer sheet's index (each answer
// writes its row of the sheet by paper and question number).
const std::string& AnswerSheetIndexDdl();

}  // namespace tavlen::schema

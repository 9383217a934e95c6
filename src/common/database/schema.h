#pragma once
// The DDL of every local table, in one place: used by mkbank to lay out the program folder's
// databases and by the test fixtures.
#include <string>

namespace tavlen::common::schema {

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
// The indexes that a work file made by an earlier release lacks, added when it is opened: the
// answer sheet's (each answer writes its row by paper and question number) and the answer
// track's by subject (the study-progress report reads a subject's first answers from it alone).
const std::string& AddedWorkIndexesDdl();
// The same for the bank: the picks of the composers (ids by subject, kind and number, read from
// the index before any row), the study-progress report (a subject's groups and keys) and the
// counts of a subject's questions (an index of the subject alone, the smallest to walk).
const std::string& AddedBankIndexesDdl();

}  // namespace tavlen::common::schema

#pragma once
// The study-progress report of one subject (frmxxjd): how much of the bank has been answered and
// how often the first attempt was right, for the subject and per category and chapter group,
// and the page that shows it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/database/bank_memo.h"
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::shell {

struct StudyProgressRow {
    std::string category;
    std::string chapter;
    std::string progress;        // "12.50%"
    std::string firstRightRate;  // "0.00%"
    std::string counts;          // done "/" undone
};

struct StudyProgressReport {
    std::string subject;
    std::string overallText;     // HTML fragment; "" when the subject has no questions
    std::string firstRightText;  // HTML fragment
    std::vector<StudyProgressRow> rows;
};

// part / whole * 100 with two decimals, halves rounded away from zero ("#0.00"); "0.00" for a
// whole of 0.
std::string PercentText(std::int64_t part, std::int64_t whole);

// Told how many of the subject's questions have been counted, of how many.
using ProgressSink = std::function<void(std::int64_t counted, std::int64_t questions)>;

// Reads the subject's bank questions (through bankMemo: only once while the bank stays
// unchanged) and every card's answer track of the subject. A question is done when it has a
// record, right at the first attempt when its earliest record's answer is its key (true/false
// answers "T"/"F" read as "A"/"B"). There is a row per category, chapter and chapter number; its
// figures count every question of the subject with that chapter name, whatever its category.
// progress is told of the count about a hundred times while the bank is read, and at the end.
Result<StudyProgressReport> ComputeStudyProgress(platform::db::Database& bank,
                                                 common::BankMemo& bankMemo,
                                                 platform::db::Database& work,
                                                 const std::string& subject,
                                                 const ProgressSink& progress = {});

// The report page: a button per subject (page command ct.kmjd(i)), the summary, the header and
// one row per group (rowsShown empty rows before the first computation).
std::string StudyProgressPage(const std::string& appPath, const std::vector<std::string>& subjects,
                              const StudyProgressReport& report, int emptyRows = 0);

}  // namespace tavlen::shell

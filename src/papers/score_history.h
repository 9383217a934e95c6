#pragma once
// The score history 成绩表: one row per hand-in, and its page (the newest 200 scores).
#include <string>

#include "papers/scoring_pass.h"
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::papers {

// The rows the page shows at most.
inline constexpr int kScoreHistoryRows = 200;

// Appends the row of a hand-in: user code "0001", the subject, the total as text, the local
// time ("YYYY-MM-DD HH:MM:SS"), the three class scores and the percentage.
Status AddScoreRow(platform::db::Database& work, const std::string& subject,
                   const std::string& time, const ScoreSummary& s);

// Deletes every row ("清除成绩表").
Status ClearScoreHistory(platform::db::Database& work);

// The score-history page (frmMain.Xxjl's page) of the newest rows by 时间; a read that fails
// gives the page with the header only.
std::string BuildScoreHistoryPage(platform::db::Database& work);

}  // namespace tavlen::papers

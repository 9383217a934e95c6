#pragma once
// The result page of a hand-in (frmMain.TkcsCjdisp's page): the scores by kind, the counts of
// right, wrong and unanswered questions, and the links of the paper commands.
#include <string>

#include "papers/scoring_pass.h"

namespace tavlen::papers {

struct ResultPageFacts {
    std::string paperName;  // the current paper's name as shown (txtdqsq)
    std::string paperKey;   // its PaperKey; part 0 is shown beside the name
    std::string date;       // local date of the hand-in, "YYYY-MM-DD"
    std::string time;       // local time of the hand-in, "HH:MM:SS"
    std::string appPath;    // the program folder, for the style sheet
};

// The whole page. Texts from the database are escaped.
std::string BuildResultPage(const ScoreSummary& s, const ResultPageFacts& facts);

}  // namespace tavlen::papers

#pragma once
// The state that the practice window and its page renderer share.
#include <optional>
#include <string>

#include "papers/test_session.h"

namespace tavlen::pages {

inline constexpr int kPracticePageSize = 20;

struct PracticeState {
    int page = 1;             // PracticePage: the page on screen, from 1
    int pageCount = 0;        // PracticePageCount
    int questionTotal = 0;    // PracticeQuestionTotal: rows of the answer sheet
    std::string kindSummary;  // PracticeKindSummary: "" while no paper is started
    std::string scriptText;   // PracticeScriptText: the page script
    std::optional<papers::LocalTime> pageShownAt;  // PracticePageShownAt
    bool checkTimerOn = false;                     // Timer2: the question check of the page
    int checksDone = 0;              // questions of the page checked since it was shown
    std::string caption = "提示：";  // Label1
    std::string pageBoxText = "1";   // Combo1
};

// The first and last question numbers of page p (p - 1) * 20 + 1 .. p * 20.
inline int FirstOnPage(int p) {
    return (p - 1) * kPracticePageSize + 1;
}
// The page that holds question n (from 1).
inline int PageOfQuestion(int n) {
    return n < 1 ? 1 : (n - 1) / kPracticePageSize + 1;
}
// ceil(total / 20).
inline int PracticePagesOf(int total) {
    return total <= 0 ? 0 : (total + kPracticePageSize - 1) / kPracticePageSize;
}

}  // namespace tavlen::pages

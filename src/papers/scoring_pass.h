#pragma once
// PaperScoring: the scoring pass over a handed-in paper, by question kind.
#include <array>
#include <string>
#include <string_view>

#include "papers/scoring_points.h"
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::papers {

// The result of PaperScoring. "Single" covers single choice, A1, A2 and the one-letter
// elements of compound questions; "Multi" multiple choice and the several-letter elements.
struct ScoreSummary {
    double total = 0;
    int rightSingle = 0, rightMulti = 0, rightTF = 0;
    int wrongSingle = 0, wrongMulti = 0, wrongTF = 0;
    int emptySingle = 0, emptyMulti = 0, emptyTF = 0;
    double scoreSingle = 0, scoreMulti = 0, scoreTF = 0;
    double fullSingle = 0, fullMulti = 0, fullTF = 0;
    double full = 1;  // never 0
    int subjectiveEmpty = 0, subjectiveCount = 0;
    double percent = 0;
};

// Adds questions one by one; Summary() computes the ScoreSummary.
class ScoreTally {
  public:
    explicit ScoreTally(const KindPoints& points) : points_(points) {}
    // kind = 单多判, key = the paper's 正确项, answer = the answer sheet's 正确项.
    void Add(std::string_view kind, std::string_view key, std::string_view answer);
    ScoreSummary Summary() const;

  private:
    struct Counters {
        double score = 0;
        int right = 0, wrong = 0, unanswered = 0, answered = 0;
        int right1 = 0, rightM = 0, wrong1 = 0, wrongM = 0, unans1 = 0, unansM = 0;
    };
    double PointsOfClass(int c) const;
    KindPoints points_;
    std::array<Counters, 11> byClass_{};  // index = scoring class 1..10
};

// Scores the paper: its 测试表 rows against the answer sheet's 输入表 rows of the same key,
// both in 题号 order, row i with row i. A paper row without a sheet row counts as unanswered.
Result<ScoreSummary> PaperScoring(platform::db::Database& work, const std::string& paperKey,
                                  const KindPoints& points);

}  // namespace tavlen::papers

/*
 * Scores a handed-in paper by feeding its questions one by one to a tally that keeps a set of
 * counters per scoring class and works out totals only when the summary is asked for. Two queries
 * supply the keys and the given answers, paired by position, so both must keep the same ordering.
 * Free-text questions are counted as answered or unanswered and add nothing to the score.
 */
#include "papers/scoring_pass.h"

#include "papers/judge_answer.h"
#include "papers/scoring_kinds.h"
#include "papers/study_records.h"

namespace tavlen::papers {
double ScoreTally::PointsOfClass(int c) const {
    switch (c) {
        case 2:
            return points_.MultiChoicePoints;
        case 3:
            return points_.TrueFalsePoints;
        // Add comes here only with classes 1 to 5, so the default stands for 1, 4 and 5; compound
        // questions take their points per element instead.
        default:
            return points_.SingleChoicePoints;
    }
}

void ScoreTally::Add(std::string_view kind, std::string_view key, std::string_view answer) {
    const int c = ScoringClass(kind);
    if (c == 0) return;
    Counters& k = byClass_[c];
    answer = EffectiveAnswer(answer);

    if (c == kSubjectiveClass) {
        ++(answer.empty() ? k.unanswered : k.answered);
        return;
    }
    if (IsCompoundClass(c)) {
        const ElementCounts e = CountElements(key, answer);
        // Two right one-letter elements and one right several-letter element at 0.5 and 1.0 points
        // give 2 * 0.5 + 1 * 1.0 = 2.0.
        k.score += e.right1 * points_.SingleChoicePoints + e.rightM * points_.MultiChoicePoints;
        k.right1 += e.right1;
        k.rightM += e.rightM;
        k.wrong1 += e.wrong1;
        k.wrongM += e.wrongM;
        k.unans1 += e.empty1;
        k.unansM += e.emptyM;
        return;
    }
    if (answer.empty()) {
        // For true/false both sides are normalised, so an answer "T" matches a key "A"; other
        // kinds need the identical text.
        ++k.unanswered;
    } else if (c == 3 ? papers::NormalizeJudgeAnswer(answer) == papers::NormalizeJudgeAnswer(key)
                      : answer == key) {
        ++k.right;
        k.score += PointsOfClass(c);
    } else {
        ++k.wrong;
    }
}

ScoreSummary ScoreTally::Summary() const {
    ScoreSummary s;
    const auto& k = byClass_;
    for (int c = 1; c <= 9; ++c) s.total += k[c].score;
    s.rightSingle = k[1].right + k[4].right + k[5].right;
    s.rightMulti = k[2].right;
    s.rightTF = k[3].right;
    s.wrongSingle = k[1].wrong + k[4].wrong + k[5].wrong;
    s.wrongMulti = k[2].wrong;
    s.wrongTF = k[3].wrong;
    s.emptySingle = k[1].unanswered + k[4].unanswered + k[5].unanswered;
    s.emptyMulti = k[2].unanswered;
    s.emptyTF = k[3].unanswered;
    for (int c = 6; c <= 9; ++c) {
        s.rightSingle += k[c].right1;
        s.rightMulti += k[c].rightM;
        s.wrongSingle += k[c].wrong1;
        s.wrongMulti += k[c].wrongM;
        s.emptySingle += k[c].unans1;
        s.emptyMulti += k[c].unansM;
    }
    s.scoreSingle = s.rightSingle * points_.SingleChoicePoints;
    s.scoreMulti = s.rightMulti * points_.MultiChoicePoints;
    s.scoreTF = s.rightTF * points_.TrueFalsePoints;
    s.fullSingle = (s.rightSingle + s.wrongSingle + s.emptySingle) * points_.SingleChoicePoints;
    s.fullMulti = (s.rightMulti + s.wrongMulti + s.emptyMulti) * points_.MultiChoicePoints;
    s.fullTF = (s.rightTF + s.wrongTF + s.emptyTF) * points_.TrueFalsePoints;
    s.full = s.fullSingle + s.fullMulti + s.fullTF;
    // A paper of free-text questions alone has a full score of 0; the 1 keeps the division below
    // defined and gives 0 percent.
    if (s.full == 0) s.full = 1;
    s.subjectiveEmpty = k[kSubjectiveClass].unanswered;
    s.subjectiveCount = k[kSubjectiveClass].unanswered + k[kSubjectiveClass].answered;
    s.percent = s.total / s.full * 100;
    return s;
}

Result<ScoreSummary> PaperScoring(platform::db::Database& work, const std::string& paperKey,
                                  const KindPoints& points) {
    auto paper = work.Query("SELECT 单多判, 正确项 FROM 测试表 WHERE 卷号 = ? ORDER BY 题号, rowid",
                            {paperKey});
    if (!paper) return Error{paper.error()};
    auto sheet =
        work.Query("SELECT 正确项 FROM 输入表 WHERE 卷号 = ? ORDER BY 题号, rowid", {paperKey});
    if (!sheet) return Error{sheet.error()};

    ScoreTally tally(points);
    for (size_t i = 0; i < paper->size(); ++i) {
        const auto& row = (*paper)[i];
        // A sheet shorter than the paper yields empty answers; sheet rows beyond the paper's last
        // question are not looked at.
        const std::string answer = i < sheet->size() ? (*sheet)[i][0].asText() : std::string();
        tally.Add(row[0].asText(), row[1].asText(), answer);
    }
    return tally.Summary();
}

}  // namespace tavlen::papers

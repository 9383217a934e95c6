#pragma once
// Judging one answer against its key, and the element counters of compound answers.
// Keys and answers are AnswerList texts: one element per sub-question, separated by ",".
#include <string>
#include <string_view>
#include <vector>

#include "papers/scoring_points.h"

namespace tavlen::papers {

inline constexpr std::string_view kVerdictRight = "正确";
inline constexpr std::string_view kVerdictWrong = "错误";
inline constexpr std::string_view kVerdictUnanswered = "未做";
inline constexpr std::string_view kVerdictSubjective = "主观题";

// The comma-separated elements of an answer list ("" gives one empty element); views into list.
std::vector<std::string_view> SplitAnswerElements(std::string_view list);

// The answer as judged: the text "未做" that clearing a paper's answers leaves behind
// counts as no answer.
std::string_view EffectiveAnswer(std::string_view answer);

// Element counts of a compound answer, one-letter (single) and several-letter (multi) key
// elements apart; empty key elements belong to neither group. Once any element is answered,
// every empty element counts as wrong; when none is, they all count as empty. So for each
// group right + wrong + empty = its key elements.
struct ElementCounts {
    int right1 = 0, rightM = 0;
    int wrong1 = 0, wrongM = 0;
    int empty1 = 0, emptyM = 0;
};
ElementCounts CountElements(std::string_view key, std::string_view answer);

// "正确", "错误", "未做", "主观题" or "" (see the decision rules in the source).
std::string JudgeAnswer(std::string_view key, std::string_view answer, std::string_view kind);

// kind names the group: "单项选择题" one-letter elements, "多项选择题" several-letter
// elements, "判断题" elements whose key is "T" or "F"; any other kind gives 0.
int CountCorrectByKind(std::string_view key, std::string_view answer, std::string_view kind);
// Wrong elements of the group ("单项选择题" or "多项选择题"); empty elements count as wrong
// once any element of the answer is answered.
int CountWrongByKind(std::string_view key, std::string_view answer, std::string_view kind);
// Empty elements of the group when no element is answered; else 0.
int CountUnansweredByKind(std::string_view key, std::string_view answer, std::string_view kind);
// Points of a compound answer: right one-letter elements at SingleChoicePoints, right
// several-letter elements at MultiChoicePoints.
double ScoreAnswers(std::string_view key, std::string_view answer,
                    const papers::KindPoints& points);

}  // namespace tavlen::papers

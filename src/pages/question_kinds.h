#pragma once
// The kind groups the pages and the answer capture use.
#include <string_view>

#include "papers/scoring_kinds.h"

namespace tavlen::pages::kinds {

inline constexpr std::string_view kSingle = "单项选择题";
inline constexpr std::string_view kMultiple = "多项选择题";
inline constexpr std::string_view kJudge = "判断题";
inline constexpr std::string_view kA1 = "A1型题";
inline constexpr std::string_view kA2 = "A2型题";
inline constexpr std::string_view kA3 = "A3型题";
inline constexpr std::string_view kA4 = "A4型题";
inline constexpr std::string_view kB1 = "B1型题";
inline constexpr std::string_view kCase = "案例分析题";

inline constexpr std::string_view kObjectiveClass = "客观题";
inline constexpr std::string_view kSubjectiveClass = "主观题";

// SingleAnswerKind: 单项选择题, A1型题, A2型题, 判断题.
inline bool IsSingle(std::string_view k) {
    const int c = papers::ScoringClass(k);
    return papers::IsSimpleClass(c) && k != kMultiple;
}
// The five simple kinds: the single kinds and 多项选择题.
inline bool IsSimple(std::string_view k) {
    return papers::IsSimpleClass(papers::ScoringClass(k));
}
// CompoundKind: A3型题, A4型题, B1型题, 案例分析题.
inline bool IsCompound(std::string_view k) {
    return papers::IsCompoundClass(papers::ScoringClass(k));
}
// The kinds the review page answers with options: the simple and the compound kinds; every
// other kind is answered in a text box there.
inline bool IsReviewObjective(std::string_view k) {
    return IsSimple(k) || IsCompound(k);
}

}  // namespace tavlen::pages::kinds

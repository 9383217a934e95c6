#pragma once
// The scoring class of each question kind (单多判).
#include <string_view>

namespace tavlen::papers {

// 1 单项选择题, 2 多项选择题, 3 判断题, 4 A1型题, 5 A2型题, 6 A3型题, 7 A4型题, 8 B1型题,
// 9 案例分析题, 10 the subjective kinds; 0 for a kind outside the table (never scored or counted).
int ScoringClass(std::string_view kind);

inline bool IsCompoundClass(int c) {
    return c >= 6 && c <= 9;
}
inline bool IsSimpleClass(int c) {
    return c >= 1 && c <= 5;
}
inline constexpr int kSubjectiveClass = 10;

// 计算题, 综合题, 名词解释, 填空题, 简答题 or 论述题: free text, never scored.
bool IsSubjectiveKind(std::string_view kind);

}  // namespace tavlen::papers

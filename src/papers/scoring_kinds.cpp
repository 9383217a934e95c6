/*
 * Maps the exact text of a question kind to a small class number by a linear scan of a
 * compile-time table; text outside the table gives 0, which the tally skips. The six free-text
 * kinds share one class, so one comparison recognises them.
 */
#include "papers/scoring_kinds.h"

#include <array>
#include <utility>

namespace tavlen::papers {

int ScoringClass(std::string_view kind) {
    static constexpr std::array<std::pair<std::string_view, int>, 15> kClasses{{
        {"单项选择题", 1},
        {"多项选择题", 2},
        {"判断题", 3},
        {"A1型题", 4},
        {"A2型题", 5},
        {"A3型题", 6},
        {"A4型题", 7},
        {"B1型题", 8},
        {"案例分析题", 9},
        {"计算题", kSubjectiveClass},
        {"综合题", kSubjectiveClass},
        {"名词解释", kSubjectiveClass},
        {"填空题", kSubjectiveClass},
        {"简答题", kSubjectiveClass},
        {"论述题", kSubjectiveClass},
    }};
    for (const auto& [name, c] : kClasses) {
        if (name == kind) return c;
    }
    return 0;
}

bool IsSubjectiveKind(std::string_view kind) {
    return ScoringClass(kind) == kSubjectiveClass;
}

}  // namespace tavlen::papers

/*
 * Compares an answer list with its key, element by element at the same position. JudgeAnswer folds
 * the comparison into one verdict, while CountElements tallies it by group for the counters and
 * ScoreAnswers. Both paths pass the answer through EffectiveAnswer first, so a cleared answer
 * reads as empty in either. True/false elements need letter normalisation, which CountElements
 * does not do, so JudgeAnswer and CountCorrectByKind handle that kind themselves.
 */
#include "papers/judge_answer.h"

#include <vector>

#include "common/util/text_chars.h"
#include "papers/scoring_kinds.h"
#include "papers/study_records.h"

namespace tavlen::papers {

// A trailing comma yields a final empty element: "A,BC," gives "A", "BC" and "". The views point
// into the caller's text, which must outlive them.
std::vector<std::string_view> SplitAnswerElements(std::string_view list) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) {
            out.push_back(list.substr(start));
            return out;
        }
        out.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
}

namespace {

constexpr std::string_view kTrueFalseKind = "判断题";
constexpr std::string_view kSingleGroup = "单项选择题";
constexpr std::string_view kMultiGroup = "多项选择题";

// Element i of a list; an element beyond its end is empty.
std::string_view ElementAt(const std::vector<std::string_view>& elements, size_t i) {
    return i < elements.size() ? elements[i] : std::string_view{};
}

enum class Group { None, Single, Multi };

// The key alone decides the group, whatever the answer holds: "A" is Single, "AC" is Multi.
Group GroupOf(std::string_view keyElement) {
    if (keyElement.empty()) return Group::None;
    return common::textchars::CharCount(keyElement) == 1 ? Group::Single : Group::Multi;
}

}  // namespace

std::string_view EffectiveAnswer(std::string_view answer) {
    return answer == kVerdictUnanswered ? std::string_view{} : answer;
}

// The key sets how many elements are counted: missing answer elements read as empty and surplus
// ones are ignored.
ElementCounts CountElements(std::string_view key, std::string_view answer) {
    ElementCounts c;
    const auto keys = SplitAnswerElements(key);
    const auto answers = SplitAnswerElements(EffectiveAnswer(answer));
    bool answered = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        const Group g = GroupOf(keys[i]);
        if (g == Group::None) continue;
        const std::string_view a = ElementAt(answers, i);
        // References pick the counters of this element's group, so the comparison below is written
        // once for both groups.
        int& right = g == Group::Single ? c.right1 : c.rightM;
        int& wrong = g == Group::Single ? c.wrong1 : c.wrongM;
        int& empty = g == Group::Single ? c.empty1 : c.emptyM;
        if (a.empty()) {
            ++empty;
        } else {
            answered = true;
            ++(a == keys[i] ? right : wrong);
        }
    }
    // This must wait until the loop ends, because a later element may be the first one answered.
    // With key "A,BC,D" and answer "A", right1 is 1, and the two empties become wrong1 = 1 and
    // wrongM = 1.
    if (answered) {
        c.wrong1 += c.empty1;
        c.wrongM += c.emptyM;
        c.empty1 = c.emptyM = 0;
    }
    return c;
}

using namespace papers;

std::string JudgeAnswer(std::string_view key, std::string_view answer, std::string_view kind) {
    answer = EffectiveAnswer(answer);
    // A subjective answer is judged on its own: the key holds no comparable elements.
    if (IsSubjectiveKind(kind)) {
        return std::string(answer.empty() ? kVerdictUnanswered : kVerdictSubjective);
    }
    const bool trueFalse = kind == kTrueFalseKind;
    auto keys = SplitAnswerElements(key);
    // A trailing "," closes the last element; it opens none.
    if (!key.empty() && key.back() == ',') keys.pop_back();
    const auto answers = SplitAnswerElements(answer);
    // The split gives at least one element, so n is at least 1 and right and empty cannot both
    // equal it. An empty key leaves n at 1 with every counter at 0, so the verdict stays "".
    const int n = static_cast<int>(keys.size());

    int right = 0, wrong = 0, empty = 0;
    for (size_t l = 0; l < keys.size(); ++l) {
        if (keys[l].empty()) break;
        // True/false keys are "T"/"F", answers "A"/"B": compare them as letters.
        std::string k(keys[l]), a(ElementAt(answers, l));
        if (trueFalse) {
            k = NormalizeJudgeAnswer(k);
            a = NormalizeJudgeAnswer(a);
        }
        if (a.empty()) {
            ++empty;
        } else if (a == k) {
            ++right;
        } else {
            ++wrong;
        }
    }

    // Later tests override earlier ones, so their order matters. Key "A,B" with answer "A" gives
    // right 1, empty 1 and n 2: only the last test matches, and a partly answered question is 错误.
    std::string_view verdict;
    if (right == n) verdict = kVerdictRight;
    if (wrong > 0) verdict = kVerdictWrong;
    if (empty == n) verdict = kVerdictUnanswered;
    if (wrong > 0 && empty > 0) verdict = kVerdictWrong;
    if (wrong == 0 && empty > 0 && right > 0) verdict = kVerdictWrong;
    return std::string(verdict);
}

// The true/false branch counts only keys that are exactly "T" or "F" and normalises both sides,
// since the raw comparison in CountElements would not match "T" with "A".
int CountCorrectByKind(std::string_view key, std::string_view answer, std::string_view kind) {
    if (kind == kTrueFalseKind) {
        const auto keys = SplitAnswerElements(key);
        const auto answers = SplitAnswerElements(EffectiveAnswer(answer));
        int n = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != "T" && keys[i] != "F") continue;
            if (NormalizeJudgeAnswer(ElementAt(answers, i)) == NormalizeJudgeAnswer(keys[i])) ++n;
        }
        return n;
    }
    const ElementCounts c = CountElements(key, answer);
    if (kind == kSingleGroup) return c.right1;
    if (kind == kMultiGroup) return c.rightM;
    return 0;
}

// An empty element can be wrong because of the other group: key "A,BC" with answer ",BC" gives one
// wrong single-choice element.
int CountWrongByKind(std::string_view key, std::string_view answer, std::string_view kind) {
    const ElementCounts c = CountElements(key, answer);
    if (kind == kSingleGroup) return c.wrong1;
    if (kind == kMultiGroup) return c.wrongM;
    return 0;
}

int CountUnansweredByKind(std::string_view key, std::string_view answer, std::string_view kind) {
    const ElementCounts c = CountElements(key, answer);
    if (kind == kSingleGroup) return c.empty1;
    if (kind == kMultiGroup) return c.emptyM;
    return 0;
}

// Wrong and empty elements take nothing off. At 1 and 2 points, key "A,B,CD" with answer "A,C,CD"
// scores 1 + 2 = 3.
double ScoreAnswers(std::string_view key, std::string_view answer, const KindPoints& points) {
    const ElementCounts c = CountElements(key, answer);
    return c.right1 * points.SingleChoicePoints + c.rightM * points.MultiChoicePoints;
}

}  // namespace tavlen::papers

/*
 * Converts study modes to and from their display texts through one table, and backs the session's
 * per-question arrays, which are indexed directly by question number.
 */
#include "papers/test_session.h"

#include <utility>

namespace tavlen::papers {

namespace {
struct ModeText {
    StudyMode mode;
    const char* text;
};
constexpr ModeText kModes[] = {
    {StudyMode::BankTest, "题库测试"},
    {StudyMode::BankPractice, "题库练习"},
    {StudyMode::SimulatedExam, "仿真考试"},
    {StudyMode::AdvancedReview, "高级复习"},
};
}  // namespace

std::string StudyModeText(StudyMode mode) {
    for (const auto& m : kModes)
        if (m.mode == mode) return m.text;
    return "";
}

StudyMode StudyModeFromText(std::string_view text) {
    for (const auto& m : kModes)
        if (text == m.text) return m.mode;
    return StudyMode::None;
}

void TestSession::SizeQuestionArrays(int count) {
    // Slot 0 stays unused, so a count of 3 makes 4 slots and question 3 sits at index 3. A
    // negative count is taken as 0.
    const size_t size = static_cast<size_t>(count < 0 ? 0 : count) + 1;
    questionIds_.assign(size, {});
    questionKinds_.assign(size, {});
    answerBlocks_.assign(size, {});
}

const std::string& TestSession::At(const std::vector<std::string>& v, int n) {
    // Static, because a reference to it is returned and must outlive the call.
    static const std::string none;
    if (n < 1 || static_cast<size_t>(n) >= v.size()) return none;
    return v[static_cast<size_t>(n)];
}

void TestSession::Put(std::vector<std::string>& v, int n, std::string value) {
    if (n < 1 || static_cast<size_t>(n) >= v.size()) return;
    v[static_cast<size_t>(n)] = std::move(value);
}

}  // namespace tavlen::papers

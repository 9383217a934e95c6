#pragma once
// The right/wrong list of the main window ("正误明细"), as the hand-in calls it. Its renderer
// lives with the pages; the app sets it at start, tests use a fake.
#include <string>

namespace tavlen::papers {

// The filter that shows every judged question.
inline constexpr const char* kAllTestedFilter = "全部测试的题目";
// Rows per page of the list.
inline constexpr int kRightWrongPageSize = 20;

class RightWrongListView {
  public:
    virtual ~RightWrongListView() = default;
    // Puts the filter text into the filter box (Combo1) and renders the page of zwb holding
    // row `start`, `size` rows a page (infoToWeb_zwb). The list keeps its own page number.
    virtual void ShowRightWrongList(const std::string& filter, int start, int size) = 0;
    // The list's status line (Label2).
    virtual void ShowStatus(const std::string& text) = 0;
};

}  // namespace tavlen::papers

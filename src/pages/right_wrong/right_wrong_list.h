#pragma once
// The right/wrong list of the main window ("正误明细", frmMain.infoToWeb_zwb): the rows of zwb
// of the last hand-in, 20 a page, chosen by one of six filters, each with its stem, options,
// key and folded explanation, the candidate's answer and a right/wrong mark.
//
// The list keeps its own page number, row count and filter, apart from the main test page's
// question number, so that neither a question render nor a tab switch moves it to a page of
// another paper or past its last page.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/codec/bank_text.h"
#include "pages/display/display_settings.h"
#include "papers/right_wrong_list_view.h"
#include "platform/browser/page_browser.h"
#include "platform/db/database.h"

namespace tavlen::pages {

// The six filters of Combo1, in list order.
const std::vector<std::string>& RightWrongFilters();

inline constexpr const char* kNoRightWrongRows = "当前无正误明细!";

// What the panel shows besides the page.
struct RightWrongListState {
    std::string filter = papers::kAllTestedFilter;  // Combo1
    int page = 1;                                   // the page counter
    int rowCount = 0;                               // rows the filter selected at the last count
    std::string status = "提示信息";                // Label2
};

// The progress of a page being built (pbar2 and the main window's ProgressBar1): shown with the
// page size, advanced after each row, hidden when the page is written.
struct RightWrongProgress {
    std::function<void(int size)> begin;
    std::function<void(int row)> row;
    std::function<void()> end;
};

class RightWrongList final : public papers::RightWrongListView {
  public:
    RightWrongList(platform::db::Database& work, platform::db::Database& bank,
                   const common::BankTextCodec& codec, DisplaySettings& display,
                   platform::browser::PageBrowser& browser);

    // Called after every change of the state, so the view redraws.
    void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }
    const RightWrongListState& state() const { return state_; }
    void SetProgress(RightWrongProgress progress) { progress_ = std::move(progress); }

    // RightWrongListView: the filter into the box and the page holding row `start`.
    void ShowRightWrongList(const std::string& filter, int start, int size) override;
    void ShowStatus(const std::string& text) override;

    // "首页", "下一页", "上一页", "末页".
    void XPButton7_Click();
    void XPButton4_Click();
    void XPButton5_Click();
    void XPButton6_Click();
    // The current filter and page again (a tab switch), on the last page there is now when
    // rows have gone since.
    void Refresh();
    // A filter chosen: page 1 of that filter, the page blanked first.
    void Combo1_Click(const std::string& filter);

    // Renders the page `state().page`, `size` rows a page.
    void infoToWeb_zwb(int size);
    // The page text of rows s+1.. of the current filter, at most `size`; also for the bench.
    std::string BuildPage(int s, int size, int total);

  private:
    std::optional<int> Count();
    std::string Block(const platform::db::Row& r, int g);
    void Changed();

    platform::db::Database& work_;
    platform::db::Database& bank_;
    const common::BankTextCodec& codec_;
    DisplaySettings& display_;
    platform::browser::PageBrowser& browser_;
    RightWrongListState state_;
    std::function<void()> changed_;
    RightWrongProgress progress_;
};

}  // namespace tavlen::pages

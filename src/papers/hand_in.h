#pragma once
// The hand-in of the main window (frmMain.jiaojuan) with the result page, the right/wrong
// table and list, the score history, and the derived papers of wrong and unanswered
// questions. The practice window's hand-in uses the same pieces.
#include <string>

#include "papers/papers_context.h"
#include "papers/right_wrong_list_view.h"
#include "papers/scoring_pass.h"
#include "papers/scoring_points.h"
#include "papers/test_views.h"
#include "platform/browser/page_browser.h"

namespace tavlen::papers {

// Where the hand-in shows its results.
struct ResultViews {
    platform::browser::PageBrowser& resultPage;    // frmMain.brw2
    platform::browser::PageBrowser& scoreHistory;  // frmMain.WebBrowser8
    RightWrongListView& rightWrongList;            // the "正误明细" panel
};

inline constexpr const char* kHandInQuestion = "Tavlen系统提示您,确认立即交卷吗？";
inline constexpr const char* kResultErrorMessage = "显示成绩出错！";
inline constexpr const char* kRebuildFailedMessage = "试卷生成出错！重做试卷未能生成。";
inline constexpr const char* kScoreHistoryClearFailedMessage = "清除成绩表出错！";
inline constexpr const char* kRightWrongBusyStatus = "正在计算正误明细情况，请稍等!";

class MainHandIn final : public HandInService {
  public:
    MainHandIn(PapersContext& ctx, const KindPoints& points, ResultViews views)
        : ctx_(ctx), points_(points), views_(views) {}

    // jiaojuan: hands the running test in. skipQuestion 0 asks for confirmation, unless the
    // time limit was reached. Runs at most once per test: a hand-in that arrives while
    // another is under way, or after the test has ended, does nothing.
    void HandIn(int skipQuestion) override;

    // Zwmx: rebuilds zwb for the current paper.
    Status Zwmx();
    // Gridaa: page 1 of the right/wrong list with the filter "全部测试的题目".
    void Gridaa();
    // The 成绩表 row of a hand-in (subject = the subject shown, local time now).
    Status AddScoreRow(const ScoreSummary& s);
    // TkcsCjdisp: writes the result page, then closes the study period when one is open.
    void TkcsCjdisp(const ScoreSummary& s);
    // Gridaa_cjb / Xxjl: writes the score history page.
    void Gridaa_cjb();
    void Xxjl();
    // Ctcz / Wzst: rebuild the current (derived) paper from the wrong / unanswered rows of
    // zwb; 1 when rows were written, else 0.
    int Ctcz();
    int Wzst();
    // "显示成绩表".
    void PushButton7_Click() { Xxjl(); }
    // "清除成绩表": deletes every score row without asking, then refreshes the page.
    void XPButton10_Click();

    const KindPoints& points() const { return points_; }

  private:
    // Restarts the base paper of a derived one, so that its whole sheet is scored; a base
    // paper without questions leaves the derived paper as it is. On an error the derived
    // paper stays current and its sheet as it was. Runs inside the hand-in's transaction.
    Status RestartBasePaper();
    void CloseStudyPeriod();

    PapersContext& ctx_;
    KindPoints points_;
    ResultViews views_;
    bool busy_ = false;
};

}  // namespace tavlen::papers

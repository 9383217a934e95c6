#pragma once
// The display commands of Classhtml: "隐藏答案" (ct), "显示答案" (ct2) and "默认界面" (jmfa1 on
// the main test page, jmfafz for the review window). They act only while a test runs.
#include <functional>

#include "pages/display/answer_show_options.h"
#include "pages/display/display_settings.h"
#include "papers/test_session.h"
#include "papers/test_views.h"

namespace tavlen::pages {

class Classhtml;

// The review window's page (FrmfzA3.infoToWeb_zwb5), redrawn at a question number.
class ReviewPageView {
  public:
    virtual ~ReviewPageView() = default;
    virtual void Redraw(int questionNumber) = 0;
};

class DisplayCommands {
  public:
    DisplayCommands(papers::TestSession& session, DisplaySettings& display,
                    AnswerShowOptions& options, papers::QuestionView& mainPage);
    // The review page, while the review window is open; none by default.
    void SetReviewPage(ReviewPageView* review) { review_ = review; }

    void ct();      // fold the answers away, redraw
    void ct2();     // show the answers inline, redraw
    void jmfa1();   // default appearance, redraw the main test page
    void jmfafz();  // default appearance, redraw the review page

  private:
    void RedrawMain();
    void RedrawReview();

    papers::TestSession& session_;
    DisplaySettings& display_;
    AnswerShowOptions& options_;
    papers::QuestionView& mainPage_;
    ReviewPageView* review_ = nullptr;
};

void BindDisplayCommands(Classhtml& ct, DisplayCommands& commands);

}  // namespace tavlen::pages

#pragma once
// The advanced-review window's question page (FrmfzA3.infoToWeb_zwb5): the main test page of a
// question with the review's commands (ct.getabfz, txta.Getjd_fz, ct.getziti_xh/getziti,
// ct.getcombo_fz, txta.Getjd_zt_A3), without the toolbar and the page label, and without
// setting the main window's boxes; the window fills its own panels. After the page is written
// the window's rating clicks are armed, so that only the candidate's clicks write a rating.
#include <functional>

#include "pages/display/display_commands.h"
#include "pages/main_page/main_test_page.h"

namespace tavlen::pages {

class ReviewPage : public ReviewPageView {
  public:
    ReviewPage(papers::PapersContext& ctx, DisplaySettings& display, PageScript& script,
               const common::BankTextCodec& codec, platform::browser::PageBrowser& browser,
               const AnswerShowOptions& options, QuestionCheck& check,
               platform::ui::EventPump& pump);

    // Renders question starta (1-based) with sl questions a page (always 1): checks the
    // question, writes the page, opens the study period and the question stint, arms the
    // rating clicks and waits a second. Nothing is rendered for a number outside the paper,
    // nor while the window's own number (set by its keypad) lies beyond the paper: that number
    // is then lowered by one.
    void infoToWeb_zwb5(int starta, int sl = 1);
    // ReviewPageView: the display commands redraw question n.
    void Redraw(int questionNumber) override { infoToWeb_zwb5(questionNumber, 1); }

    // The window's own copy of the question number, which only its keypad actions set.
    int ownNumber() const { return ownNumber_; }
    void SetOwnNumber(int n) { ownNumber_ = n; }
    // Called after each page written (StarClicksArmed and EssentialClicksArmed set).
    void SetRendered(std::function<void()> rendered) { rendered_ = std::move(rendered); }

  private:
    papers::PapersContext& ctx_;
    platform::browser::PageBrowser& browser_;
    platform::ui::EventPump& pump_;
    MainTestPage page_;
    int ownNumber_ = 0;
    std::function<void()> rendered_;
};

}  // namespace tavlen::pages

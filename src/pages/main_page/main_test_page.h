#pragma once
// The main test page (frmMain.infoToWeb_zwb5): the question MainQuestionNumber of the running
// paper written into the main window's page browser, with its toolbar, its options (or
// drop-downs, or an answer box), the sub-questions of compound kinds and the answer block with
// the key, the candidate's answer, the right/wrong mark, the explanation and the answer track.
#include <optional>
#include <string>

#include "common/codec/bank_text.h"
#include "pages/display/answer_show_options.h"
#include "pages/display/display_settings.h"
#include "pages/main_page/sub_questions.h"
#include "pages/page_script.h"
#include "pages/question_check.h"
#include "pages/question_page_frame.h"
#include "papers/papers_context.h"
#include "papers/test_views.h"
#include "platform/browser/page_browser.h"
#include "platform/ui/event_pump.h"

namespace tavlen::pages {

// Controls of the main window that the render sets besides the test state.
struct MainPageLabels {
    bool pageLabelVisible = false;  // labym
    std::string pageLabel;          // labym's caption, "页码：<n>"
    std::string shownSubject;       // the subject the subject list (xskm) shows
};

class MainTestPage : public papers::QuestionView {
  public:
    // check: run before every question. pump: keeps events going in the one-second wait after
    // a render (modpublic.WaitSeconds(1)). variant Review builds the advanced-review window's
    // page (see review_page.h): the review's commands, no toolbar, no main-window boxes set.
    MainTestPage(papers::PapersContext& ctx, DisplaySettings& display, PageScript& script,
                 const common::BankTextCodec& codec, platform::browser::PageBrowser& browser,
                 const AnswerShowOptions& options, QuestionCheck& check,
                 platform::ui::EventPump& pump, PageVariant variant = PageVariant::MainTest);

    // Renders question MainQuestionNumber (infoToWeb_zwb5): builds and writes the page, then
    // opens the study period and the question stint, switches the exam clock on and waits.
    void infoToWeb_zwb5();
    // QuestionView: sets MainQuestionNumber to n and renders.
    void ShowQuestion(int n) override;
    // The page of question MainQuestionNumber with every state change of a render except the
    // write, the bookkeeping after it and the wait; nullopt when nothing is to be rendered.
    std::optional<std::string> BuildPage();
    // The page of the question in answer-sheet row s0 (0-based); nullopt when there is none.
    std::optional<std::string> BuildQuestionPage(int s0);

    // "上一题" and "下一题".
    void SmartNetXpButton11_Click();
    void SmartNetXpButton12_Click();

    const MainPageLabels& labels() const { return labels_; }

  private:
    struct Question;
    std::string Toolbar(int n);
    void SetPageLabel(const platform::db::Value& pageNumber);
    void QuestionBlock(Question& q);
    std::string AnswerBlock(const Question& q);
    std::string SheetAnswer(int n);
    SubQuestionSource SubQuestions();

    papers::PapersContext& ctx_;
    DisplaySettings& display_;
    PageScript& script_;
    const common::BankTextCodec& codec_;
    platform::browser::PageBrowser& browser_;
    const AnswerShowOptions& options_;
    QuestionCheck& check_;
    platform::ui::EventPump& pump_;
    PageVariant variant_;
    MainPageLabels labels_;
    PageLook look_;  // the display values of the page being built
};

}  // namespace tavlen::pages

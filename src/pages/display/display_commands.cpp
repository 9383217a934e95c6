/*
 * Carries out the display commands of the pages. Each command first checks that a test runs, then
 * changes the shared answer option or display settings, and redraws last, so that the redraw works
 * from the new state. ct and ct2 redraw both pages; jmfa1 and jmfafz apply the same defaults and
 * redraw one page each.
 */
#include "pages/display/display_commands.h"

#include "pages/host/classhtml.h"
#include "papers/question_id.h"

namespace tavlen::pages {

DisplayCommands::DisplayCommands(papers::TestSession& session, DisplaySettings& display,
                                 AnswerShowOptions& options, papers::QuestionView& mainPage)
    : session_(session), display_(display), options_(options), mainPage_(mainPage) {}

void DisplayCommands::RedrawMain() {
    mainPage_.ShowQuestion(session_.mainQuestionNumber);
}

void DisplayCommands::RedrawReview() {
    // Without a review page, or with its window closed, only the redraw is skipped; the changed
    // setting stays.
    if (!review_ || !session_.reviewWindowOpen) return;
    review_->Redraw(papers::QuestionNumberValue(session_.questionNumberText));
}

void DisplayCommands::ct() {
    if (!session_.TestRunning()) return;
    options_.SetManualShow(true);
    RedrawMain();
    RedrawReview();
}

void DisplayCommands::ct2() {
    if (!session_.TestRunning()) return;
    options_.SetAutoShow(true);
    RedrawMain();
    RedrawReview();
}

void DisplayCommands::jmfa1() {
    if (!session_.TestRunning()) return;
    display_.ApplyCommandDefaults();
    RedrawMain();
}

void DisplayCommands::jmfafz() {
    if (!session_.TestRunning()) return;
    display_.ApplyCommandDefaults();
    RedrawReview();
}

void BindDisplayCommands(Classhtml& ct, DisplayCommands& commands) {
    // The handlers hold commands by reference, so it must live as long as they can run.
    pages::BindCommand(ct, "ct", [&commands](int) { commands.ct(); });
    pages::BindCommand(ct, "ct2", [&commands](int) { commands.ct2(); });
    pages::BindCommand(ct, "jmfa1", [&commands](int) { commands.jmfa1(); });
}

}  // namespace tavlen::pages

/*
 * Fills the feedback target from the question shown, then passes it with the typed texts to the
 * sender.
 */
#include "shell/feedback/feedback_controller.h"

#include "pages/page_writers.h"

namespace tavlen::shell {

void frmMailFK::Form_Load() {
    webBrowser1_.Navigate("about:blank");
    state_.flatEdit1 = target_.cardNumber;
}

void frmMailFK::tm(const papers::TestSession& session, const pages::PageLook& look, int n,
                   const std::string& subject) {
    pages::WriteQuestionPage(webBrowser1_, look, session.AnswerBlock(n));
    // Read from the same n as the page above, so the report names the question on show.
    target_.questionId = session.QuestionId(n);
    target_.subject = subject;
}

void frmMailFK::PushButton1_Click() {
    const online::FeedbackForm form{state_.flatEdit3, state_.flatEdit2, state_.flatEdit5};
    // Another outcome leaves the dialog open and its texts unchanged.
    if (sender_.Send(target_, form) == online::QuestionFeedback::Outcome::Sent) {
        state_.open = false;
    }
}

}  // namespace tavlen::shell

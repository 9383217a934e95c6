#pragma once
// frmMailFK: the question feedback dialog ("试题反馈    "). It shows the question's answer
// section, holds the report, the candidate's answer and a contact address, and sends them
// through QuestionFeedback. A failed send keeps every text for another try.
#include <string>

#include "online/feedback/question_feedback.h"
#include "pages/page_look.h"
#include "papers/test_session.h"
#include "platform/browser/page_browser.h"

namespace tavlen::shell {

struct FrmMailFKState {
    std::string caption = "试题反馈    ";
    std::string flatEdit1;                                // 学习卡号 (locked)
    std::string flatEdit2 = online::kAddressPlaceholder;  // 您的邮箱
    std::string flatEdit3 = online::kReportPlaceholder;   // 反馈内容
    std::string flatEdit5;                                // 您的答案
    bool open = true;
};

class frmMailFK {
  public:
    // installation: the server, version, installation code, card and program folder of the
    // run; the question's id and subject are set by tm().
    frmMailFK(online::QuestionFeedback& sender, platform::browser::PageBrowser& webBrowser1,
              online::FeedbackTarget installation)
        : sender_(sender), webBrowser1_(webBrowser1), target_(std::move(installation)) {}

    // Blanks the answer section and shows the card.
    void Form_Load();
    // The question n of the running paper and the subject the caller passes.
    void tm(const papers::TestSession& session, const pages::PageLook& look, int n,
            const std::string& subject);

    // The view forwards the boxes' texts as they change.
    void SetAddress(std::string text) { state_.flatEdit2 = std::move(text); }
    void SetReport(std::string text) { state_.flatEdit3 = std::move(text); }
    void SetOwnAnswer(std::string text) { state_.flatEdit5 = std::move(text); }

    // "立即反馈": the dialog closes once the report is stored.
    void PushButton1_Click();
    // "退出".
    void PushButton2_Click() { state_.open = false; }

    const FrmMailFKState& state() const { return state_; }
    const online::FeedbackTarget& target() const { return target_; }

  private:
    online::QuestionFeedback& sender_;
    platform::browser::PageBrowser& webBrowser1_;
    online::FeedbackTarget target_;
    FrmMailFKState state_;
};

}  // namespace tavlen::shell

#include "shell/feedback/feedback_controller.h"

#include <gtest/gtest.h>

#include "support/bank_builder.h"
#include "support/browser/headless_browser.h"
#include "support/fake_ui.h"
#include "support/feedback_setup.h"
#include "support/program_folder.h"
#include "support/standin.h"

namespace tavlen::shell {
namespace {

using testing::StandinServer;

class FrmMailFKTest : public ::testing::Test {
  protected:
    FrmMailFKTest()
        : bank(folder.OpenBank()),
          builder(bank, folder.edition()),
          sender(http, clock, prompt, log, bank, builder.codec()),
          dialog(sender, webBrowser1,
                 testing::FeedbackInstallation(server.scriptBaseUrl(), folder.appPath())) {
        testing::SetUpReportedQuestion(builder, session);
        http.SetTotalTimeout(std::chrono::milliseconds(1500));
        dialog.Form_Load();
        dialog.tm(session, {folder.appPath()}, 1, "药学专业知识一");
    }
    std::string ShownText() {
        return platform::browser::HtmlDocument::Text(webBrowser1.document().root());
    }

    // Members are built in this order: the folder supplies the paths of the log and the bank, and
    // the sender must exist before the dialog that is given it.
    testing::ProgramFolder folder;
    StandinServer server;
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
    testing::FakeClock clock;
    testing::FakePrompt prompt;
    platform::log::Log log{folder.path("tavlen.log")};
    platform::db::Database bank;
    testing::BankBuilder builder;
    online::QuestionFeedback sender;
    platform::browser::HeadlessBrowser webBrowser1;
    papers::TestSession session;
    frmMailFK dialog;
};

TEST_F(FrmMailFKTest, ShowsTheQuestionAndClosesOnceTheReportIsStored) {
    EXPECT_EQ(dialog.state().caption, "试题反馈    ");
    EXPECT_EQ(dialog.state().flatEdit1, "demo01");
    EXPECT_NE(ShownText().find("正确答案：A"), std::string::npos) << ShownText();
    EXPECT_EQ(dialog.target().questionId, "4711");
    EXPECT_EQ(dialog.target().subject, "药学专业知识一");

    // The untouched report box sends nothing.
    dialog.PushButton1_Click();
    EXPECT_TRUE(dialog.state().open);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"请输入您反馈的内容!"}));

    dialog.SetReport("答案应为B");
    dialog.SetOwnAnswer("B");
    dialog.PushButton1_Click();
    EXPECT_FALSE(dialog.state().open);
    ASSERT_EQ(server.Rows("feedback").size(), 1u);
}

TEST_F(FrmMailFKTest, AFailedSendKeepsTheTextsForAnotherTry) {
    // The failure stays set until ClearFailures, so it hits the first click only.
    ASSERT_TRUE(server.SetFailure("lmnet/stfk.asp", StandinServer::Failure::Error).ok());
    dialog.SetReport("答案应为B");
    dialog.SetAddress("me@example.org");
    dialog.PushButton1_Click();
    EXPECT_TRUE(dialog.state().open);
    EXPECT_EQ(dialog.state().flatEdit3, "答案应为B");
    EXPECT_EQ(dialog.state().flatEdit2, "me@example.org");

    ASSERT_TRUE(server.ClearFailures().ok());
    // Nothing is typed again, so this click sends a report only because the failed one left the
    // texts in place.
    dialog.PushButton1_Click();
    EXPECT_FALSE(dialog.state().open);
    // Only the last message is compared, since the failed send may have prompted as well.
    EXPECT_EQ(prompt.messages.back(), "反馈完成，感谢您的反馈！");
}

}  // namespace
}  // namespace tavlen::shell

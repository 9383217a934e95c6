#include "app/feedback/feedback_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"
#include "support/bank_builder.h"
#include "support/fake_ui.h"
#include "support/feedback_setup.h"
#include "support/program_folder.h"
#include "support/standin.h"

namespace tavlen::app {
namespace {

using testing::StandinServer;

class FeedbackDialogTest : public ::testing::Test {
  protected:
    FeedbackDialogTest() {
        testing::SetUpReportedQuestion(builder, session);
        // Keeps a request that gets no answer from holding up the test for longer than a second
        // and a half.
        http.SetTotalTimeout(std::chrono::milliseconds(1500));
        dialog.ShowQuestion(session, {folder.appPath()}, 1, "药学专业知识一");
        dialog.show();
    }
    template <typename T>
    T* Control(const char* name) {
        T* c = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void Type(const char* box, const QString& text) {
        QLineEdit* edit = Control<QLineEdit>(box);
        // The box may already hold a text such as the placeholder; selecting it first makes the
        // typed keys replace it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // The order matters: the sender is built from the members above it, and the dialog from the
    // sender, the server and the folder.
    testing::ProgramFolder folder;
    StandinServer server;
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
    testing::FakeClock clock;
    testing::FakePrompt prompt;
    platform::log::Log log{folder.path("tavlen.log")};
    platform::db::Database bank = folder.OpenBank();
    testing::BankBuilder builder{bank, folder.edition()};
    online::QuestionFeedback sender{http, clock, prompt, log, bank, builder.codec()};
    papers::TestSession session;
    FrmMailFKView dialog{sender,
                         testing::FeedbackInstallation(server.scriptBaseUrl(), folder.appPath())};
};

TEST_F(FeedbackDialogTest, TheCandidateReportsAQuestionOnce) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "试题反馈    ");
    EXPECT_EQ(Control<QLineEdit>("FlatEdit1")->text().toStdString(), "demo01");
    EXPECT_EQ(Control<QLineEdit>("FlatEdit3")->text().toStdString(), online::kReportPlaceholder);
    auto shown = dialog.answerPage().Evaluate(QStringLiteral("document.body.innerText"));
    ASSERT_TRUE(shown.has_value());
    EXPECT_NE(shown->toString().toStdString().find("正确答案：A"), std::string::npos);

    Type("FlatEdit3", QStringLiteral("option B is right"));
    Type("FlatEdit5", QStringLiteral("B"));
    // With the server failing, the dialog must stay open and keep the typed text, so that the user
    // can send it again without retyping.
    ASSERT_TRUE(server.SetFailure("lmnet/stfk.asp", StandinServer::Failure::Error).ok());
    QTest::mouseClick(Control<QPushButton>("PushButton1"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompt.messages.back(), "反馈失败，服务器未响应或请检查反馈内容！");
    EXPECT_EQ(Control<QLineEdit>("FlatEdit3")->text().toStdString(), "option B is right");

    ASSERT_TRUE(server.ClearFailures().ok());
    QTest::mouseClick(Control<QPushButton>("PushButton1"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(prompt.messages.back(), "反馈完成，感谢您的反馈！");
    auto stored = server.Rows("feedback");
    // One row after two clicks: the failed attempt left nothing on the server.
    ASSERT_EQ(stored.size(), 1u);
}

}  // namespace
}  // namespace tavlen::app

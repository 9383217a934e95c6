/*
 * Tests reports about a bank question, first the rule for their text and then the whole send. Send
 * checks the form and the question id, asks the server whether this installation has already
 * reported the question, and then submits the report with the question's content. It returns Sent
 * or Kept and leaves one message in the prompt. The fixture puts one question in the bank, and the
 * tests read what arrived straight from the server's feedback table.
 */
#include "online/feedback/question_feedback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/bank_builder.h"
#include "support/fake_ui.h"
#include "support/program_folder.h"
#include "support/standin.h"

namespace tavlen::online {
namespace {

using testing::FakeClock;
using testing::FakePrompt;
using testing::ProgramFolder;
using testing::StandinServer;

// Shared by server failures and by a question the bank does not hold; an empty or zero id gives a
// shorter text.
constexpr const char* kFailed = "反馈失败，服务器未响应或请检查反馈内容！";

// Repeats a whole string, so a Chinese character of several bytes stays intact.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(FeedbackReportText, LengthRuleAndApostrophes) {
    const std::string suffix = "---软件版本：V2.91";
    // The limit of 200 counts characters, not bytes: 190 Chinese characters are 570 bytes in UTF-8
    // and still go through whole. In the case with apostrophes, 205 characters lose two, and the
    // remaining 203 are cut to 200, which is 4 plus 196.
    struct Case {
        std::string report;
        std::string sent;
    } cases[] = {
        {Repeat("错", 20), Repeat("错", 20) + suffix},
        {Repeat("错", 190), Repeat("错", 190)},         // 190 plus the suffix is over 200
        {Repeat("a", 186), Repeat("a", 186) + suffix},  // exactly 200 with the suffix
        {Repeat("错", 250), Repeat("错", 200)},
        {"it's '" + Repeat("x", 199), "its " + Repeat("x", 196)},  // removed before the cut
        {"O'Neil", "ONeil" + suffix},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        EXPECT_EQ(FeedbackReportText(c.report, "V2.91"), c.sent);
    }
}

class QuestionFeedbackTest : public ::testing::Test {
  protected:
    // The feedback takes its codec from the builder that stores the question, so it can read the
    // texts back. The members are declared in the order these initialisers need: folder, then
    // bank, then builder, with feedback last.
    QuestionFeedbackTest()
        : bank(folder.OpenBank()),
          builder(bank, folder.edition()),
          feedback(http, clock, prompt, log, bank, builder.codec()) {
        http.SetTotalTimeout(std::chrono::milliseconds(1500));
        testing::TestQuestion q;
        // Id and number differ on purpose, so a report that swapped them would show up in the
        // columns th and bs.
        q.id = 4711;
        q.number = 7;
        q.stem = "阿司匹林的作用是什么？";
        // Options C and E are null in the bank. They must arrive as empty texts in their own
        // columns, without moving option D.
        q.options = {"解热", "镇痛", std::nullopt, "抗炎", std::nullopt};
        q.key = "ABD";
        q.page = 33;
        builder.Add(q);
    }
    FeedbackTarget Target(const std::string& id = "4711") const {
        return {id,        "药学专业知识一", server.scriptBaseUrl(), "药师", "V2.91",
                "TV-INST", "demo01",         folder.appPath()};
    }
    // Reads the server's own table, so a test sees what arrived and not just what Send returned.
    std::vector<platform::db::Row> Stored() { return server.Rows("feedback"); }

    ProgramFolder folder;
    StandinServer server;
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
    FakeClock clock;
    FakePrompt prompt;
    platform::log::Log log{folder.path("tavlen.log")};
    platform::db::Database bank;
    testing::BankBuilder builder;
    QuestionFeedback feedback;
};

TEST_F(QuestionFeedbackTest, AReportIsSentOnceWithTheQuestionsContent) {
    std::ofstream(folder.path("temp.xml")) << "left over";
    // The apostrophe has to go, the spaces around the answer are trimmed, and the untouched
    // address placeholder must not reach any column.
    const FeedbackForm form{"选项C缺失'", kAddressPlaceholder, "  AB  "};
    EXPECT_EQ(feedback.Send(Target(), form), QuestionFeedback::Outcome::Sent);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"反馈完成，感谢您的反馈！"}));
    EXPECT_FALSE(std::filesystem::exists(folder.path("temp.xml")));

    const auto rows = server.database().Query(
        "SELECT th, tx, tm, xxa, xxb, xxc, xxd, xxe, zqx, zj, ym, yx, ksxm, fknr, zcxlh, ksda, "
        "ssks, bs, fkrq FROM feedback");
    ASSERT_TRUE(rows.ok());
    // This has to stop the test on a wrong count, because front() on an empty result is undefined.
    ASSERT_EQ(rows->size(), 1u);
    const platform::db::Row& r = rows->front();
    const std::vector<std::string> expected = {"7",
                                               "药学专业知识一",
                                               "阿司匹林的作用是什么？",
                                               "解热",
                                               "镇痛",
                                               "",
                                               "抗炎",
                                               "",
                                               "ABD",
                                               "",
                                               "33",
                                               "",
                                               "demo01",
                                               "选项C缺失---软件版本：V2.91",
                                               "TV-INST",
                                               "AB",
                                               "药师",
                                               "4711"};
    // There are 18 expected values for 19 columns. The last one, fkrq, is not known in advance and
    // is just checked for being filled, at index 18 below.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r[i].asText(), expected[i]) << "column " << i;
    }
    EXPECT_FALSE(r[18].asText().empty());

    // The same question from the same installation is refused.
    prompt.messages.clear();
    // Text, address and answer all differ from the first report, so the refusal does not depend on
    // them.
    EXPECT_EQ(feedback.Send(Target(), {"again", "me@example.org", ""}),
              QuestionFeedback::Outcome::Kept);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"此试题已经被反馈！"}));
    EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(QuestionFeedbackTest, NothingIsSentWithoutAReportOrAQuestion) {
    // A report box still holding its placeholder counts as empty.
    for (const std::string& report : {std::string(), std::string(kReportPlaceholder)}) {
        EXPECT_EQ(feedback.Send(Target(), {report, "", ""}), QuestionFeedback::Outcome::Kept);
    }
    EXPECT_EQ(prompt.messages,
              (std::vector<std::string>{"请输入您反馈的内容!", "请输入您反馈的内容!"}));
    prompt.messages.clear();
    for (const char* id : {"", "0"}) {
        EXPECT_EQ(feedback.Send(Target(id), {"x", "", ""}), QuestionFeedback::Outcome::Kept);
    }
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"反馈失败！", "反馈失败！"}));
    EXPECT_TRUE(Stored().empty());
}

TEST_F(QuestionFeedbackTest, AFailedSendSaysSoAndCanBeRepeated) {
    using F = StandinServer::Failure;
    struct Case {
        const char* script;
        F failure;
        // Its meaning depends on the failure; for HttpStatus it is the status code.
        int value;
    } cases[] = {
        {"lmnet/stfkcount.asp", F::Error, 0},      // "error" is no count
        {"lmnet/stfkcount.asp", F::Malformed, 0},  // nor is a garbled reply
        {"lmnet/stfkcount.asp", F::Stall, 3},     {"lmnet/stfk.asp", F::Error, 0},
        {"lmnet/stfk.asp", F::HttpStatus, 414},  // a URL the server would not take
        {"lmnet/stfk.asp", F::Stall, 3},          {"lmnet/stfk.asp", F::Refuse, 0},
    };
    const FeedbackForm form{"答案有误", "me@example.org", "C"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " " + std::to_string(static_cast<int>(c.failure)));
        ASSERT_TRUE(server.ClearFailures().ok());
        // A row left by an earlier case would make Send stop at the already-reported message
        // before it reached the failure under test.
        ASSERT_TRUE(server.database().Execute("DELETE FROM feedback").ok());
        ASSERT_TRUE(server.SetFailure(c.script, c.failure, c.value).ok());
        prompt.messages.clear();
        EXPECT_EQ(feedback.Send(Target(), form), QuestionFeedback::Outcome::Kept);
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0], kFailed);
    }
    // The detail went to the log, not to the candidate.
    std::ifstream logged(folder.path("tavlen.log"));
    std::string line;
    int lines = 0;
    while (std::getline(logged, line)) ++lines;
    // Seven cases ran and each failure logs exactly one line.
    EXPECT_EQ(lines, 7);
    // Once the server answers again, the same report goes through.
    ASSERT_TRUE(server.ClearFailures().ok());
    ASSERT_TRUE(server.database().Execute("DELETE FROM feedback").ok());
    EXPECT_EQ(feedback.Send(Target(), form), QuestionFeedback::Outcome::Sent);
    EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(QuestionFeedbackTest, AQuestionMissingFromTheBankIsAFailure) {
    // The id 999 is well formed and passes the first check, but the lookup in the bank finds no
    // question.
    EXPECT_EQ(feedback.Send(Target("999"), {"x", "", ""}), QuestionFeedback::Outcome::Kept);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], kFailed);
    EXPECT_TRUE(Stored().empty());
}

}  // namespace
}  // namespace tavlen::online

// The check before each render of the main test page against the stand-in: a question whose
// tag does not match stays as stored, a newer server version rewrites the bank row and the
// running paper's copies in one transaction, sub-questions stop at an over-long stamp, and a
// failure asks whether to reconnect.
#include "online/refresh/question_refresh.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/codec/jmjm.h"
#include "pages/pages_fixture.h"
#include "support/browser/html_document.h"

namespace tavlen::testing {
namespace {

// As text and as dates kOldStamp comes before kNewStamp, so a question mirrored with the old stamp
// is current until SetQuestionVersion gives the server row the new one.
constexpr const char* kOldStamp = "2012-01-01 00:00:00";
constexpr const char* kNewStamp = "2013-05-05 10:00:00";

// Tests call Connect first, since AddMirrored writes to the running server, and then mirror a
// question. Only after that do they change the server's copy, so the difference the refresh finds
// is exactly the one the test made.
class QuestionRefreshTest : public PagesTest {
  protected:
    void Connect() {
        StartServer("2013-06-01 08:00:00");
        root.server().serverBaseUrl = server->scriptBaseUrl();
    }

    // A local question (id given) and its copy in the server's bank (table tkb7 or tklrzb) with
    // the local stamp.
    std::int64_t AddMirrored(const TestQuestion& q, std::int64_t parent = 0,
                             const std::string& serverTable = "") {
        // A zero parent marks a top-level question. The server row reuses the id the local bank
        // gave, which is how later statements reach the same question on both sides.
        const std::int64_t id = parent ? bank.AddSub(parent, q) : Add(q);
        std::vector<std::pair<std::string, platform::db::Value>> row = {
            {"标识", id},
            {"ksmc", folder.edition().ExamCategory},
            {"题型", q.subject},
            {"题目", q.stem},
            {"正确项", q.key.value_or("")},
            {"答案解释", q.explanation.value_or("")},
            {"单多判", q.kind},
            {"页码", "7"},
            {"章节", q.chapter.value_or("")},
            {"输入日期", q.enteredOn.value_or("")},
            {"zjid", "1"},
            {"类别", q.category}};
        const char* options[] = {"选项A", "选项B", "选项C", "选项D", "选项E"};
        // All five option columns are written whatever the question has. With three options, D and
        // E become empty text, and the bound on i keeps the loop from reading past the vector.
        for (size_t i = 0; i < 5; ++i)
            row.push_back({options[i], i < q.options.size() ? q.options[i].value_or("") : ""});
        if (parent) row.push_back({"父标识", parent});
        std::string columns, marks;
        platform::db::Params values;
        // Names, marks and values grow in step, so the nth mark takes the nth value: after two
        // entries the texts are "标识, ksmc" and "?, ?". Only the values are bound; the names go
        // into the SQL as they are.
        for (const auto& [column, value] : row) {
            columns += (columns.empty() ? "" : ", ") + column;
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(value);
        }
        auto r = server->database().Execute(
            "INSERT OR REPLACE INTO " +
                (serverTable.empty() ? std::string(parent ? "tklrzb" : "tkb7") : serverTable) +
                " (" + columns + ") VALUES (" + marks + ")",
            values);
        // An ASSERT macro cannot be used in a function that returns a value, so a failed insert is
        // reported here and the id is returned all the same.
        EXPECT_TRUE(r.ok()) << r.error();
        return id;
    }

    // The key "A" and the old stamp are the starting state that later checks compare with.
    // AddMirrored copies both to the server, so the two sides begin equal.
    static TestQuestion Stem(std::string stem) {
        TestQuestion q = Question("单项选择题", std::move(stem), "A");
        q.enteredOn = kOldStamp;
        return q;
    }

    // A column of a bank row, deciphered for the enciphered texts.
    std::string BankText(const std::string& table, std::int64_t id, const std::string& column) {
        auto v =
            dbs.bank.QueryValue("SELECT " + column + " FROM " + table + " WHERE 标识 = ?", {id})
                .value();
        // A missing row gives a text of its own, so a check that option E was emptied cannot pass
        // because the row is gone.
        if (!v) return "<no row>";
        return v->type() == platform::db::Value::Type::Blob ? root.codec().Decode(*v) : v->asText();
    }
    // Looks only at the copy in the current paper, by question id and session.paperKey. The id is
    // bound as text, the form in which these tests also insert it into 测试表.
    std::string PaperText(const std::string& table, std::int64_t id, const std::string& column) {
        auto v =
            dbs.work
                .QueryValue("SELECT " + column + " FROM " + table + " WHERE 标识 = ? AND 卷号 = ?",
                            {std::to_string(id), session.paperKey})
                .value();
        if (!v) return "<no row>";
        return v->type() == platform::db::Value::Type::Blob ? root.codec().Decode(*v) : v->asText();
    }
    // Checks the stored tag against the row's present subject, chapter, category and id, so a
    // rewrite that left the tag out of step with any of them would show. A failed query or a
    // missing row counts as not intact.
    bool TagIntact(const std::string& table, std::int64_t id) {
        auto r =
            dbs.bank.Query("SELECT 标签, 题型, 章节, 类别 FROM " + table + " WHERE 标识 = ?", {id});
        return r && !r->empty() &&
               root.codec().CheckTag((*r)[0][0].asText(), (*r)[0][1].asText(), (*r)[0][2].asText(),
                                     (*r)[0][3].asText(), id);
    }
    std::string PageText() { return platform::browser::HtmlDocument::Text(brw2.document().root()); }
    // Counts exact matches of the reconnect text, so other prompts do not disturb the expected
    // numbers.
    int ReconnectQuestions() {
        return static_cast<int>(std::count(prompt.messages.begin(), prompt.messages.end(),
                                           std::string(online::kReconnectQuestion)));
    }
};

TEST_F(QuestionRefreshTest, AQuestionWhoseTagDoesNotMatchIsShownAsStored) {
    Connect();
    const auto id = AddMirrored(Stem("旧题干"));
    ASSERT_TRUE(server->SetQuestionVersion("tkb7", id, kNewStamp, "新题干").ok());
    // A tag made with another key; any request would also be refused and ask to reconnect.
    ASSERT_TRUE(dbs.bank
                    .Execute("UPDATE 题库表 SET 标签 = ? WHERE 标识 = ?",
                             {platform::db::Value::Blob(
                                  root.codec().Tag("药学专业知识一", "第一章", "章节练习", id + 1)),
                              id})
                    .ok());
    ASSERT_TRUE(server->SetFailure("*", StandinServer::Failure::Refuse).ok());
    // With No as the answer, a request made by mistake would show twice: as a reconnect question
    // and as a call to end the program.
    prompt.defaultYes = false;

    ASSERT_NO_FATAL_FAILURE(StartChapterPaper());
    // Starting the paper has already run the check once; this direct call shows its result, false
    // for a question whose tag does not match.
    EXPECT_FALSE(root.questionRefresh().Verify(1));
    EXPECT_EQ(BankText("题库表", id, "题目"), "旧题干");
    EXPECT_EQ(BankText("题库表", id, "输入日期"), kOldStamp);
    EXPECT_NE(PageText().find("旧题干"), std::string::npos);
    EXPECT_EQ(ReconnectQuestions(), 0);
    EXPECT_EQ(appControl.endCalls, 0);
}

TEST_F(QuestionRefreshTest, ANewerServerVersionRewritesTheBankAndThePaperCopies) {
    Connect();
    TestQuestion q = Stem("旧题干");
    q.options = {"甲", "乙", "丙", "丁", "戊"};
    const auto id = AddMirrored(q);
    ASSERT_NO_FATAL_FAILURE(StartChapterPaper());  // equal stamps: nothing changes
    ASSERT_EQ(BankText("题库表", id, "题目"), "旧题干");
    // The answer C differs from both the old key A and the new key B, so a refresh that copied the
    // key into the candidate's answer could not go unnoticed.
    ASSERT_TRUE(
        dbs.work.Execute("UPDATE 输入表 SET 正确项 = 'C' WHERE 标识 = ?", {std::to_string(id)})
            .ok());

    // The server's newer version: a new stem, key and explanation, and no option E.
    ASSERT_TRUE(server->SetQuestionVersion("tkb7", id, kNewStamp, "新题干").ok());
    // Option E held 戊 on both sides. Emptying it on the server shows that an option withdrawn
    // there is cleared locally and not merely skipped as blank.
    ASSERT_TRUE(server->database()
                    .Execute("UPDATE tkb7 SET 正确项 = 'B', 答案解释 = '新解析', 选项E = '' "
                             "WHERE 标识 = ?",
                             {id})
                    .ok());
    Show(1);

    EXPECT_EQ(BankText("题库表", id, "题目"), "新题干");
    EXPECT_EQ(BankText("题库表", id, "选项E"), "");
    EXPECT_EQ(BankText("题库表", id, "正确项"), "B");
    EXPECT_EQ(BankText("题库表", id, "答案解释"), "新解析");
    EXPECT_EQ(BankText("题库表", id, "输入日期"), kNewStamp);
    // The rewritten row must still carry a matching tag, or the next check would leave it as
    // stored, as in the test above.
    EXPECT_TRUE(TagIntact("题库表", id));
    EXPECT_EQ(PaperText("测试表", id, "题目"), "新题干");
    EXPECT_EQ(PaperText("测试表", id, "正确项"), "B");
    EXPECT_EQ(PaperText("测试表", id, "答案解释"), "新解析");
    EXPECT_EQ(PaperText("输入表", id, "题目"), "新题干");
    EXPECT_EQ(PaperText("输入表", id, "选项E"), "");
    EXPECT_EQ(PaperText("输入表", id, "正确项"), "C");  // the candidate's answer stays
    EXPECT_NE(PageText().find("新题干"), std::string::npos);
    EXPECT_EQ(PageText().find("旧题干"), std::string::npos);
    EXPECT_EQ(ReconnectQuestions(), 0);
}

TEST_F(QuestionRefreshTest, AFailedPaperCopyLeavesTheBankRowAsItWas) {
    Connect();
    const auto id = AddMirrored(Stem("旧题干"));
    ASSERT_NO_FATAL_FAILURE(StartChapterPaper());
    // The trigger aborts updates of 输入表, so the refresh fails at a paper copy. It is made after
    // the paper has started, so that the copies already exist.
    ASSERT_TRUE(dbs.work
                    .Exec("CREATE TRIGGER refuse BEFORE UPDATE ON 输入表 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .ok());
    ASSERT_TRUE(server->SetQuestionVersion("tkb7", id, kNewStamp, "新题干").ok());
    // The new key B makes the later check for A in 测试表 meaningful: that copy must also be
    // unchanged when the other one fails.
    ASSERT_TRUE(
        server->database().Execute("UPDATE tkb7 SET 正确项 = 'B' WHERE 标识 = ?", {id}).ok());
    prompt.defaultYes = false;
    Show(1);

    EXPECT_EQ(BankText("题库表", id, "题目"), "旧题干");
    EXPECT_EQ(BankText("题库表", id, "输入日期"), kOldStamp);
    EXPECT_TRUE(TagIntact("题库表", id));
    EXPECT_EQ(PaperText("测试表", id, "正确项"), "A");
    EXPECT_EQ(ReconnectQuestions(), 1);
    EXPECT_EQ(appControl.endCalls, 1);
}

TEST_F(QuestionRefreshTest, ASubQuestionStampTooLongStopsTheRestOfTheSubQuestions) {
    Connect();
    const auto parent = AddMirrored(Stem("材料"));
    std::int64_t subs[3];
    for (int i = 0; i < 3; ++i) subs[i] = AddMirrored(Stem("子题" + std::to_string(i + 1)), parent);
    ASSERT_TRUE(server->SetQuestionVersion("tklrzb", subs[0], kNewStamp, "新子题1").ok());
    // The stamp has 31 characters where the ordinary ones have 19. The third sub-question has a
    // valid newer stamp and still stays old, so the loop stops at the bad stamp instead of passing
    // over it.
    ASSERT_TRUE(
        server->SetQuestionVersion("tklrzb", subs[1], std::string(31, 'x'), "新子题2").ok());
    ASSERT_TRUE(server->SetQuestionVersion("tklrzb", subs[2], kNewStamp, "新子题3").ok());

    ASSERT_NO_FATAL_FAILURE(StartChapterPaper());
    EXPECT_EQ(BankText("tklrzb", subs[0], "题目"), "新子题1");
    EXPECT_EQ(BankText("tklrzb", subs[0], "输入日期"), kNewStamp);
    EXPECT_TRUE(TagIntact("tklrzb", subs[0]));
    EXPECT_EQ(BankText("tklrzb", subs[1], "题目"), "子题2");
    EXPECT_EQ(BankText("tklrzb", subs[2], "题目"), "子题3");
    EXPECT_EQ(BankText("题库表", parent, "题目"), "材料");
    // Stopping at the long stamp is silent: it does not count as a failure that asks to reconnect.
    EXPECT_EQ(ReconnectQuestions(), 0);
}

TEST_F(QuestionRefreshTest, TheReconnectQuestionEndsTheProgramOrChecksTheLoginAgain) {
    // The login takes the password in encoded form, made with the edition's own shift. The plain
    // "wrong" in the second case therefore fails.
    const std::string password = common::jmjm(folder.edition().CodecShift).JmEn("tv2012");
    const struct {
        const char* name;
        std::string card;
        std::string password;
        std::deque<bool> answers;
        int asked;
        int ended;
    } cases[] = {
        {"No ends the program at once", "demo01", password, {false}, 1, 1},
        {"Yes with a login that fails asks again", "demo01", "wrong", {true, true, false}, 3, 1},
        {"Yes with a login that passes ends the refresh", "demo01", password, {true}, 1, 0},
    };
    Connect();
    const auto id = AddMirrored(Stem("旧题干"));
    ASSERT_NO_FATAL_FAILURE(StartChapterPaper());
    ASSERT_TRUE(server->SetQuestionVersion("tkb7", id, kNewStamp, "新题干").ok());
    // A content reply of three fields: a malformed reply.
    ASSERT_TRUE(
        server->SetFailure("lmnet/infoToWeb_zwb8c.asp", StandinServer::Failure::Malformed).ok());
    // The malformed reply stays set for all cases and the bank row stays old, so each Show meets
    // the same failure. In the second case two Yes answers each lead to a failed login and another
    // question, and the No to the third ends the program: three asked, one ended.
    for (const auto& c : cases) {
        prompt.messages.clear();
        prompt.yesNoAnswers = c.answers;
        prompt.defaultYes = false;
        appControl.endCalls = 0;
        session.cardNumber = c.card;
        root.server().encodedPassword = c.password;
        Show(1);
        EXPECT_EQ(ReconnectQuestions(), c.asked) << c.name;
        EXPECT_EQ(appControl.endCalls, c.ended) << c.name;
        // Even after a login that passes, the question is not fetched again within the same
        // render, so the old stem remains.
        EXPECT_EQ(BankText("题库表", id, "题目"), "旧题干") << c.name;
    }
}

TEST_F(QuestionRefreshTest, APredictedPaperQuestionIsRefreshedOnlyFromAPredictedRow) {
    Connect();
    const struct {
        const char* name;
        const char* serverCategory;
        const char* stem;  // after the check
    } cases[] = {
        {"a predicted row of the server", "押题试卷", "新押题"},
        {"a row of another category", "章节练习", "旧押题"},
    };
    // The paper is built by hand under a key of the predicted category, in place of
    // StartChapterPaper; the rows inserted below must use this same key.
    session.paperKey = "药学专业知识一_押题试卷_第一章_1";
    int n = 0;
    for (const auto& c : cases) {
        TestQuestion q = Stem("旧押题");
        q.category = "押题试卷";
        const auto id = AddMirrored(q, 0, "ytb");
        ASSERT_TRUE(server->SetQuestionVersion("ytb", id, kNewStamp, "新押题").ok());
        // AddMirrored gave the server row the local category, so the case's category has to be set
        // afterwards. The stamp is newer in both cases, which leaves the category as the only
        // difference.
        ASSERT_TRUE(server->database()
                        .Execute("UPDATE ytb SET 类别 = ? WHERE 标识 = ?", {c.serverCategory, id})
                        .ok());
        ASSERT_TRUE(dbs.work
                        .Execute("INSERT INTO 测试表 (题号, 题型, 卷号, 标识) VALUES (?, ?, ?, ?)",
                                 {++n, q.subject, session.paperKey, std::to_string(id)})
                        .ok());
        // True is expected in both cases, so it does not mean that the row was rewritten; the stem
        // checked next tells that.
        EXPECT_TRUE(root.questionRefresh().Verify(n)) << c.name;
        EXPECT_EQ(BankText("题库表", id, "题目"), c.stem) << c.name;
        EXPECT_TRUE(TagIntact("题库表", id)) << c.name;
    }
    EXPECT_EQ(ReconnectQuestions(), 0);
}

TEST_F(QuestionRefreshTest, ABackgroundCheckRewritesOnTheTickThatFindsItDoneAndAsksOnFailure) {
    Connect();
    const auto id = AddMirrored(Stem("旧题干"));
    ASSERT_NO_FATAL_FAILURE(StartChapterPaper());
    ASSERT_TRUE(server->SetQuestionVersion("tkb7", id, kNewStamp, "新题干").ok());
    pages::QuestionCheck& check = root.questionCheck();
    // Polls as the ticker does, once the requests have had time to end.
    const auto applied = [&] {
        // Gives up after 500 polls with 10 ms between them, about five seconds, so a check that
        // never ends fails the test instead of hanging it. A false poll means that nothing is left
        // under way and the result has been applied.
        for (int i = 0; i < 500; ++i) {
            if (!check.PollBackgroundCheck()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };

    check.StartBackgroundCheck(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Nothing is written off the window thread: the rewrite waits for a tick.
    EXPECT_EQ(BankText("题库表", id, "题目"), "旧题干");
    ASSERT_TRUE(applied());
    EXPECT_EQ(BankText("题库表", id, "题目"), "新题干");
    EXPECT_EQ(PaperText("测试表", id, "题目"), "新题干");
    EXPECT_TRUE(TagIntact("题库表", id));
    EXPECT_EQ(ReconnectQuestions(), 0);

    // A failed content reply asks the reconnect question when the tick applies it.
    ASSERT_TRUE(server->SetQuestionVersion("tkb7", id, "2026-04-01 00:00:00", "第三版").ok());
    ASSERT_TRUE(
        server->SetFailure("lmnet/infoToWeb_zwb8c.asp", StandinServer::Failure::Malformed).ok());
    prompt.yesNoAnswers = {false};
    prompt.defaultYes = false;
    check.StartBackgroundCheck(1);
    // Starting the check asks nothing by itself; the question may appear only from a poll.
    EXPECT_EQ(ReconnectQuestions(), 0);
    ASSERT_TRUE(applied());
    EXPECT_EQ(ReconnectQuestions(), 1);
    EXPECT_EQ(appControl.endCalls, 1);
    // The failed third version leaves the second one, already applied, in place.
    EXPECT_EQ(BankText("题库表", id, "题目"), "新题干");
}

}  // namespace
}  // namespace tavlen::testing

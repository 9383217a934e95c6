/*
 * Runs the hand-in of a paper from start to result against real tables, a test server and headless
 * result pages. A test is started from the session's paper key, answers are stored as the answer
 * capture would store them, and the hand-in then judges the sheet, fills the right/wrong table
 * zwb, adds a score row, shows the result and sends the study period. The session carries the
 * state between these steps, so the paper key must be set before a start or a rebuild. Further
 * cases cover a refusal, the time limit, failed writes, and papers derived from an earlier result.
 */
#include "papers/hand_in.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/util/date_time_text.h"
#include "papers/exam_clock.h"
#include "papers/papers_fixture.h"
#include "papers/result_cells.h"
#include "papers/study_records.h"
#include "support/browser/headless_browser.h"

namespace tavlen::papers {
namespace {

using platform::browser::HeadlessBrowser;
using platform::browser::HtmlDocument;
using platform::browser::HtmlNode;

// Keeps the arguments of each call, so that a test can check both what was shown and how often.
class FakeRightWrongList : public RightWrongListView {
  public:
    struct Call {
        std::string filter;
        int start, size;
    };
    std::vector<Call> shown;
    std::vector<std::string> statuses;
    void ShowRightWrongList(const std::string& filter, int start, int size) override {
        shown.push_back({filter, start, size});
    }
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
};

// A prompt whose yes/no question runs something first, as a timer firing under the question.
class ReentrantPrompt : public testing::FakePrompt {
  public:
    std::function<void()> whileAsking;
    bool YesNo(const std::string& text, const std::string& caption) override {
        // The hook is emptied before it runs, so a question asked from inside it cannot start it
        // again. The yes or no is given only after the hook has returned.
        if (auto f = std::exchange(whileAsking, nullptr)) f();
        return FakePrompt::YesNo(text, caption);
    }
};

using testing::TableCells;

// Derived papers use this key with a suffix such as "_错题试卷"; the hand-in gets back to the base
// paper from such a key.
constexpr const char* kPaper = "法规_章节练习_第一章_0_分类试卷";
constexpr const char* kStart = "2026-12-17 10:00:00";

class HandInTest : public testing::PapersTest {
  protected:
    void SetUp() override {
        StartServer(kStart);
        session.questionSubject = "法规";
        session.paperName = "法规第一章0";
        session.subjects = {"法规"};
        // Three single-choice questions: keys A, B, C.
        for (const char* key : {"A", "B", "C"}) {
            // The ids are kept in the order of the paper, so ids_[1] is question 2 with key B.
            auto q = Question("法规", "章节练习", "第一章");
            q.key = key;
            ids_.push_back(std::to_string(AddQuestion(q)));
        }
        ASSERT_NO_FATAL_FAILURE(AddPaper(kPaper, ids_));
        // The exam clock reaches the hand-in through the context's views; without this a tick at
        // the limit would not arrive at handIn_.
        ctx.views.handIn = &handIn_;
    }

    void AddPaper(const std::string& key, const std::vector<std::string>& ids) {
        int n = 0;
        for (const auto& id : ids) {
            // The key is copied from the question bank into the paper, so a paper holds its own
            // right answers. Numbers run from 1 in the order of the ids.
            auto k = dbs.bank
                         .QueryValue("SELECT 正确项 FROM 题库表 WHERE 标识 = ?",
                                     {static_cast<std::int64_t>(std::stoll(id))})
                         .value();
            ASSERT_TRUE(dbs.work.Execute(
                "INSERT INTO 测试表 (题号, 题型, 正确项, 卷号, 标识, 单多判) VALUES (?, '法规', ?, "
                "?, ?, '单项选择题')",
                {++n, k->asText(), key, id}));
        }
    }

    void Start(const std::string& key) {
        session.paperKey = key;
        EXPECT_TRUE(papers::Ksksaa(ctx).ok());
        ASSERT_TRUE(session.TestRunning());
    }

    // What answer capture stores for an answer of question n.
    void Answer(int n, const std::string& answer) {
        // An answer goes to two places: the study record, found by the question's bank id, and the
        // sheet, found by its number. On a derived paper the two differ: its question 1 may be the
        // base paper's question 2.
        EXPECT_TRUE(
            papers::SetQuestionStudyField(ctx, "法规", SheetId(n), StudyField::ksda, answer).ok());
        EXPECT_TRUE(papers::dacp(ctx, n, answer).ok());
    }

    std::string SheetId(int n) {
        // The sheet has rows only once a test has been started, so this must follow Start; without
        // a row the id is empty.
        auto id = dbs.work.QueryValue("SELECT 标识 FROM 输入表 WHERE 题号 = ?", {n}).value();
        return id ? id->asText() : "";
    }

    // The paper's question 2 answered wrong and handed in, then "错题重做": the derived paper
    // of that one question, made and not started.
    std::string WrongQuestionsPaper() {
        Start(kPaper);
        Answer(2, "D");
        // The hand-in has to come before Ctcz, because only a judged paper has wrong questions to
        // collect.
        handIn_.HandIn(1);
        const std::string derived = std::string(kPaper) + "_错题试卷";
        // Ctcz builds the paper named by the session's key, so the key is switched to the derived
        // one before the call.
        session.paperKey = derived;
        EXPECT_EQ(handIn_.Ctcz(), 1);
        return derived;
    }

    // The test's clock at its limit: the next tick hands in.
    void ClockAtLimit() {
        session.timeLimitText = "1";
        // One minute is 60 seconds, so from 59 a single tick reaches the limit without running the
        // whole minute.
        session.strip.progressValue = 59;
        StartExamClock(session);
    }

    // The study-time records of the card on the server.
    std::vector<platform::db::Row> StudyTimeRows() {
        std::vector<platform::db::Row> mine;
        for (auto& r : server->Rows("regusertime")) {
            // Only the rows of the session's card count, so records of other cards on the server
            // do not disturb the numbers.
            if (r["xxkh"].asText() == session.cardNumber) mine.push_back(r);
        }
        return mine;
    }

    std::vector<std::string> ids_;
    HeadlessBrowser result_, history_;
    FakeRightWrongList list_;
    // Stays below the browsers and the list: members are built in the order of declaration, and
    // this one is given those three. The default points pay 0.5 for a right single choice, which
    // the expected scores rely on.
    MainHandIn handIn_{ctx, KindPoints{}, {result_, history_, list_}};
};

TEST_F(HandInTest, ScoresRecordsAndShowsThePaper) {
    ASSERT_NO_FATAL_FAILURE(Start(kPaper));
    // Question 1 is right, question 2 wrong (key B) and question 3 left open, so that each verdict
    // occurs once.
    Answer(1, "A");
    Answer(2, "D");
    // The mark set on question 2 in the study record has to turn up in its zwb row.
    EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "法规", ids_[1], StudyField::biaoji, "1").ok());
    // The server's clock moves on by one minute, which gives the study period its 60 seconds.
    ASSERT_NO_FATAL_FAILURE(SetServerTime("2026-12-17 10:01:00"));

    handIn_.HandIn(0);

    // No answer was queued, and the prompt then says yes.
    ASSERT_EQ(prompt.messages, (std::vector<std::string>{kHandInQuestion}));
    // The right/wrong table.
    const auto zwb = Rows("SELECT 题号, 正误情况, 标记, 试卷, 选择项 FROM zwb ORDER BY rowid");
    ASSERT_EQ(zwb.size(), 3u);
    EXPECT_EQ(zwb[0]["正误情况"].asText(), "正确");
    EXPECT_EQ(zwb[1]["正误情况"].asText(), "错误");
    EXPECT_EQ(zwb[2]["正误情况"].asText(), "未做");
    EXPECT_EQ(zwb[1]["标记"].asInt(), 1);
    EXPECT_EQ(zwb[0]["标记"].asInt(), 0);
    EXPECT_EQ(zwb[1]["选择项"].asText(), "D");
    EXPECT_EQ(zwb[2]["试卷"].asText(), kPaper);
    // The score row.
    const auto scores = Rows("SELECT * FROM 成绩表");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]["用户代码"].asText(), "0001");
    EXPECT_EQ(scores[0]["用户名"].asText(), "法规");
    // One right answer of three at half a point: 0.5 points, and a rate of 1/3, or 33.33 %. The
    // table holds the plain number, the page the form with two decimals.
    EXPECT_EQ(scores[0]["成绩"].asText(), "0.5");
    EXPECT_EQ(scores[0]["时间"].asText(), common::Format(clock.Now()));
    EXPECT_DOUBLE_EQ(scores[0]["单选题得分"].asReal(), 0.5);
    EXPECT_NEAR(scores[0]["名次"].asReal(), 33.3333, 1e-3);
    // The result page.
    const auto cells = TableCells(result_.document());
    ASSERT_GE(cells.size(), 12u);
    EXPECT_EQ(cells[1][1], "法规第一章0");
    EXPECT_EQ(cells[1][2], "法规");
    EXPECT_EQ(cells[3][1], "0.50分");
    EXPECT_EQ(cells[3][2], "33.33%");
    EXPECT_EQ(cells[7][0], "做对的题数(单选)：1");
    EXPECT_EQ(cells[8][0], "做错的题数(单选)：1");
    EXPECT_EQ(cells[9][0], "未做的题数(单选)：1");
    // The right/wrong list and the score history.
    ASSERT_EQ(list_.shown.size(), 1u);
    EXPECT_EQ(list_.shown[0].filter, "全部测试的题目");
    EXPECT_EQ(list_.shown[0].start, 1);
    EXPECT_EQ(list_.shown[0].size, 20);
    EXPECT_EQ(session.mainQuestionNumber, 1);
    const auto history = TableCells(history_.document());
    // The heading row and the one score.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1][0], "法规");
    EXPECT_EQ(history[1][6], "33.33%");
    // The test is over; the study period went to the server.
    EXPECT_FALSE(session.TestRunning());
    EXPECT_FALSE(session.examClockOn);
    EXPECT_FALSE(session.strip.handInEnabled);
    EXPECT_FALSE(session.strip.nextEnabled || session.strip.previousEnabled ||
                 session.strip.chooseEnabled);
    EXPECT_EQ(session.strip.status, "已交卷!");
    const auto periods = StudyTimeRows();
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0]["kssj"].asText(), kStart);
    EXPECT_EQ(periods[0]["bcys"].asInt(), 60);
    EXPECT_FALSE(session.studyPeriod.open());

    // A second hand-in of the same test does nothing.
    handIn_.HandIn(0);
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(Count("SELECT count(*) FROM 成绩表"), 1);

    // "清除成绩表" empties the history at once.
    handIn_.XPButton10_Click();
    // The click asks nothing, and the page is redrawn at once with its heading row alone.
    EXPECT_EQ(Count("SELECT count(*) FROM 成绩表"), 0);
    EXPECT_EQ(TableCells(history_.document()).size(), 1u);
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(HandInTest, ANoKeepsTheTestGoing) {
    ASSERT_NO_FATAL_FAILURE(Start(kPaper));
    Answer(1, "A");
    ASSERT_NO_FATAL_FAILURE(SetServerTime("2026-12-17 10:01:00"));
    // A no must leave before the first write: no score, no zwb rows, no server record and no page,
    // with the clock and the study period still going.
    prompt.yesNoAnswers = {false};

    handIn_.HandIn(0);

    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(session.TestRunning());
    EXPECT_TRUE(session.examClockOn);
    EXPECT_TRUE(session.studyPeriod.open());
    EXPECT_EQ(Count("SELECT count(*) FROM 成绩表"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM zwb"), 0);
    EXPECT_TRUE(StudyTimeRows().empty());
    EXPECT_EQ(result_.pagesWritten(), 0);
}

TEST_F(HandInTest, TheExamWindowsHandInWithoutAsking) {
    ASSERT_NO_FATAL_FAILURE(Start(kPaper));
    // The argument 1 skips the question that 0 asks; the scoring is the same.
    handIn_.HandIn(1);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_FALSE(session.TestRunning());
    EXPECT_EQ(Count("SELECT count(*) FROM 成绩表"), 1);
}

TEST_F(HandInTest, AtTheTimeLimitItAsksNothingAndTheResultPageClosesThePeriod) {
    ASSERT_NO_FATAL_FAILURE(Start(kPaper));
    Answer(3, "C");
    ASSERT_NO_FATAL_FAILURE(SetServerTime("2026-12-17 10:01:00"));
    ClockAtLimit();

    // A clock made just for this tick is enough, because the elapsed time and the limit live in
    // the session. It hands in through the context's views, and the limit keeps the question from
    // being asked.
    ExamClock(ctx).tick();

    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_FALSE(session.TestRunning());
    EXPECT_EQ(Count("SELECT count(*) FROM 成绩表"), 1);
    EXPECT_EQ(TableCells(result_.document())[3][1], "0.50分");
    const auto periods = StudyTimeRows();
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0]["kssj"].asText(), kStart);
}

TEST_F(HandInTest, TheTimeLimitWhileTheQuestionIsOpenHandsInOnce) {
    ASSERT_NO_FATAL_FAILURE(Start(kPaper));
    Answer(1, "A");
    ASSERT_NO_FATAL_FAILURE(SetServerTime("2026-12-17 10:01:00"));
    ReentrantPrompt asking;
    // Shares the databases, session and server access with ctx and differs in the prompt. It needs
    // its own hand-in, since handIn_ is tied to the ordinary prompt.
    PapersContext askingCtx{dbs,    session, serverSql, serverClock,      clock,
                            asking, log,     random,    folder.appPath(), ctx.views};
    MainHandIn handIn(askingCtx, KindPoints{}, {result_, history_, list_});
    // The tick inside the question must come back to this same object, as it would in a running
    // program.
    askingCtx.views.handIn = &handIn;
    // The inner hand-in finishes completely while the outer one still waits for its answer. After
    // the yes the outer one must look at the session again; otherwise the paper would be scored
    // and its study period sent twice.
    asking.whileAsking = [&] {
        ClockAtLimit();
        ExamClock(askingCtx).tick();
    };

    handIn.HandIn(0);  // the candidate answers yes after the limit struck

    EXPECT_EQ(asking.messages.size(), 1u);
    EXPECT_FALSE(session.TestRunning());
    EXPECT_EQ(Count("SELECT count(*) FROM 成绩表"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM zwb"), 3);
    EXPECT_EQ(StudyTimeRows().size(), 1u);
    EXPECT_EQ(list_.shown.size(), 1u);
}

TEST_F(HandInTest, AFailedWriteKeepsTheLastResultsAndTheTestGoesOn) {
    ASSERT_NO_FATAL_FAILURE(Start(kPaper));
    Answer(1, "A");
    // Row 9 is on no sheet of this paper, so it can only survive if the old table is left or
    // restored as a whole.
    ASSERT_TRUE(dbs.work.Execute("INSERT INTO zwb (题号, 正误情况) VALUES (9, '正确')"));
    // The trigger lets the other writes pass and refuses only the score row, so the hand-in fails
    // partway and what it has already changed must be rolled back.
    ASSERT_TRUE(dbs.work.Exec(
        "CREATE TRIGGER no_scores BEFORE INSERT ON 成绩表 BEGIN SELECT RAISE(ABORT, 'full'); "
        "END"));

    handIn_.HandIn(0);

    // The result error alone; the engine's reason is in the log.
    EXPECT_EQ(prompt.messages,
              (std::vector<std::string>{"Tavlen系统提示您,确认立即交卷吗？", "显示成绩出错！"}));
    std::ifstream logged(folder.appPath() + "/tavlen.log");
    const std::string logText((std::istreambuf_iterator<char>(logged)), {});
    EXPECT_NE(logText.find("full"), std::string::npos) << logText;
    // Nothing half written: the right/wrong table of the last hand-in is still there.
    EXPECT_EQ(Count("SELECT count(*) FROM zwb"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM zwb WHERE 题号 = 9"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM 成绩表"), 0);
    EXPECT_EQ(result_.pagesWritten(), 0);
    // A failed hand-in must not end the test: with the session running and the button enabled the
    // candidate can try again.
    EXPECT_TRUE(session.TestRunning());
    EXPECT_TRUE(session.strip.handInEnabled);

    // Once the table takes rows again, the next hand-in goes through, once.
    ASSERT_TRUE(dbs.work.Exec("DROP TRIGGER no_scores"));
    handIn_.HandIn(0);
    EXPECT_FALSE(session.TestRunning());
    EXPECT_EQ(Count("SELECT count(*) FROM 成绩表"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM zwb"), 3);
    EXPECT_EQ(TableCells(result_.document())[3][1], "0.50分");
}

TEST_F(HandInTest, WithoutTheServerThePaperIsStillScoredAndShown) {
    ASSERT_NO_FATAL_FAILURE(Start(kPaper));
    Answer(1, "A");
    const auto refuse = testing::StandinServer::Failure::Refuse;
    // Only this server page refuses. The study record is lost to the server, but the local scoring
    // must not depend on it.
    ASSERT_TRUE(server->SetFailure("lmnet/tvsoftmdb/remotesql1.asp", refuse).ok());

    handIn_.HandIn(0);

    EXPECT_FALSE(session.TestRunning());
    EXPECT_EQ(Count("SELECT count(*) FROM zwb"), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM 成绩表"), 1);
    EXPECT_EQ(TableCells(result_.document())[3][1], "0.50分");
    EXPECT_EQ(TableCells(history_.document()).size(), 2u);
    EXPECT_TRUE(StudyTimeRows().empty());
}

TEST_F(HandInTest, NothingWithoutAPaperOrARunningTest) {
    // First there is no paper key, then a key whose test was not started; both return without a
    // question.
    handIn_.HandIn(0);
    session.paperKey = kPaper;
    handIn_.HandIn(0);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(Count("SELECT count(*) FROM 成绩表"), 0);
}

TEST_F(HandInTest, ADerivedPaperIsScoredAsItsWholeBasePaper) {
    ASSERT_NO_FATAL_FAILURE(Start(kPaper));
    Answer(1, "A");
    Answer(2, "D");
    handIn_.HandIn(0);
    ASSERT_EQ(Count("SELECT count(*) FROM zwb WHERE 正误情况 = '错误'"), 1);

    // "错题重做": the wrong question becomes the derived paper and is answered right now.
    const std::string derived = std::string(kPaper) + "_错题试卷";
    session.paperKey = derived;
    ASSERT_EQ(handIn_.Ctcz(), 1);
    ASSERT_NO_FATAL_FAILURE(Start(derived));
    ASSERT_EQ(session.testQuestionCount, 1);
    // The derived paper's only question is question 2 of the base paper, hence the key B.
    Answer(1, "B");
    ASSERT_EQ(Count("SELECT count(*) FROM 最近试卷表 WHERE 试卷名称 = ?", {derived}), 1);
    // An exam window may still hold its paper-view flag at the hand-in.
    session.paperViewCurrent = true;

    // The hand-in goes back to the base paper and judges all three questions with the latest
    // answers: A from the first round, B from the derived paper, and question 3 still open. Two
    // right at 0.5 give 1 point. The derived paper also leaves the recent papers.
    handIn_.HandIn(1);

    EXPECT_EQ(session.paperKey, kPaper);
    EXPECT_TRUE(session.paperViewCurrent);
    EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表 WHERE 试卷名称 = ?", {derived}), 0);
    const auto zwb = Rows("SELECT 正误情况, 试卷 FROM zwb ORDER BY rowid");
    ASSERT_EQ(zwb.size(), 3u);
    EXPECT_EQ(zwb[0]["正误情况"].asText(), "正确");
    EXPECT_EQ(zwb[1]["正误情况"].asText(), "正确");
    EXPECT_EQ(zwb[2]["正误情况"].asText(), "未做");
    EXPECT_EQ(zwb[0]["试卷"].asText(), kPaper);
    const auto scores = Rows("SELECT 成绩 FROM 成绩表 ORDER BY rowid");
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[1]["成绩"].asText(), "1");
    const auto cells = TableCells(result_.document());
    EXPECT_EQ(cells[1][2], "法规");
    EXPECT_EQ(cells[3][1], "1.00分");
    EXPECT_FALSE(session.TestRunning());
}

// The restart of the base paper and the scoring are one: a scoring that fails leaves the
// derived paper running with its own sheet and recent-paper row.
TEST_F(HandInTest, ADerivedPaperIsRestartedAndScoredAllOrNothing) {
    const std::string derived = WrongQuestionsPaper();
    ASSERT_NO_FATAL_FAILURE(Start(derived));
    Answer(1, "B");
    ASSERT_TRUE(dbs.work.Exec(
        "CREATE TRIGGER no_scores BEFORE INSERT ON 成绩表 BEGIN SELECT RAISE(ABORT, 'full'); "
        "END"));
    // Only the messages of the next hand-in are to be compared.
    prompt.messages.clear();

    handIn_.HandIn(1);

    EXPECT_EQ(prompt.messages, std::vector<std::string>{"显示成绩出错！"});
    // The switch to the base key is undone too. Were it kept, the session would name a paper that
    // has no sheet, as the counts below show.
    EXPECT_EQ(session.paperKey, derived);
    EXPECT_TRUE(session.TestRunning());
    EXPECT_EQ(session.testQuestionCount, 1);
    EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表 WHERE 试卷名称 = ?", {derived}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM 输入表 WHERE 卷号 = ?", {derived}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM 输入表 WHERE 卷号 = ?", {kPaper}), 0);
    // The one score is from the base paper's own hand-in while the derived paper was being made.
    EXPECT_EQ(Count("SELECT count(*) FROM 成绩表"), 1);

    // Once the scores are taken again, the next hand-in scores the whole base paper.
    ASSERT_TRUE(dbs.work.Exec("DROP TRIGGER no_scores"));
    handIn_.HandIn(1);
    EXPECT_EQ(session.paperKey, kPaper);
    EXPECT_FALSE(session.TestRunning());
    EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表 WHERE 试卷名称 = ?", {derived}), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM zwb WHERE 试卷 = ?", {kPaper}), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM 成绩表"), 2);
}

TEST_F(HandInTest, ADerivedPaperWhoseBasePaperIsGoneIsScoredAsItStands) {
    const std::string derived = WrongQuestionsPaper();
    // The base paper is deleted while its derived paper stays listed as a recent paper.
    ASSERT_TRUE(dbs.work.Execute("DELETE FROM 测试表 WHERE 卷号 = ?", {kPaper}));
    ASSERT_NO_FATAL_FAILURE(Start(derived));
    Answer(1, "B");

    handIn_.HandIn(1);

    EXPECT_EQ(session.paperKey, derived);
    EXPECT_FALSE(session.TestRunning());
    const auto zwb = Rows("SELECT 正误情况, 试卷 FROM zwb ORDER BY rowid");
    ASSERT_EQ(zwb.size(), 1u);
    EXPECT_EQ(zwb[0]["正误情况"].asText(), "正确");
    EXPECT_EQ(zwb[0]["试卷"].asText(), derived);
    const auto scores = Rows("SELECT 成绩, 名次 FROM 成绩表 ORDER BY rowid");
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[1]["成绩"].asText(), "0.5");
    EXPECT_DOUBLE_EQ(scores[1]["名次"].asReal(), 100);
    EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表 WHERE 试卷名称 = ?", {derived}), 1);
}

TEST_F(HandInTest, UnansweredQuestionsRebuildTheirPaper) {
    ASSERT_NO_FATAL_FAILURE(Start(kPaper));
    Answer(1, "A");
    handIn_.HandIn(1);
    session.paperKey = std::string(kPaper) + "_未做试题";
    // Questions 2 and 3 are open, so the paper gets two rows; the returned 1 is therefore not a
    // count of questions.
    EXPECT_EQ(handIn_.Wzst(), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表 WHERE 卷号 = ?", {session.paperKey}), 2);
    session.paperKey = std::string(kPaper) + "_错题试卷";
    // Nothing was answered wrong, so Ctcz gives 0 and leaves no rows under the key.
    EXPECT_EQ(handIn_.Ctcz(), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表 WHERE 卷号 = ?", {session.paperKey}), 0);
}

}  // namespace
}  // namespace tavlen::papers

/*
 * Takes test papers from their stored questions through start, answering, moving on and abandoning
 * to the automatic hand-in, and checks the tables, session state and view calls that result.
 * AddPaper fills 测试表 and makes the paper current; Ksksaa, reached directly or through
 * buttks_Click, copies its questions into the answer sheet 输入表 and registers the paper in 最近试卷表.
 * The steps after that address questions by their sheet number, so they need a started test.
 * Starting also opens a study period, and a restart first tries to send the open one to the
 * server, which is why several tests set the server time before each start.
 */
#include "papers/test_run.h"

#include "common/util/date_time_text.h"
#include "papers/classified_paper.h"
#include "papers/exam_clock.h"
#include "papers/study_records.h"
#include "papers_fixture.h"

namespace tavlen::testing {
namespace {

using papers::StudyField;

// There is no SetUp here, so a test that depends on particular server times calls StartServer
// itself.
class TestRunTest : public PapersTest {
  protected:
    // A stored paper of three questions with paper numbers 2, 5 and 9; the first and the third
    // were answered before.
    void AddPaper(const std::string& key = "综合试卷_(智能组卷)法规1") {
        // The three arrays belong together by index: number 9 is question 103, number 2 is 101 and
        // number 5 is 102. A start therefore has to sort by number to arrive at 101, 102, 103.
        const char* kinds[] = {"多项选择题", "判断题", "单项选择题"};
        const int numbers[] = {9, 2, 5};  // stored out of order
        const char* ids[] = {"103", "101", "102"};
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(
                dbs.work
                    .Execute(
                        "INSERT INTO 测试表 (题号, 题型, 卷号, 标识, 单多判, 批注, 标记, 标签) "
                        "VALUES (?, '法规', ?, ?, ?, 'n', 0, ?)",
                        {numbers[i], key, ids[i], kinds[i], platform::db::Value::Blob("tag")})
                    .ok());
        // Saved answers belong to subject and question, not to the paper, so two papers added with
        // these ids share them. Question 102 is left without one.
        EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "法规", "101", StudyField::ksda, "B").ok());
        EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "法规", "103", StudyField::ksda, "AC").ok());
        // The paper added last is the current one; tests that add two depend on this order.
        session.paperKey = key;
    }
    // Expects exactly one row for the paper, so a repeated start that added a second would fail
    // here. The tests below show that 正确率 holds the number of the question last worked on and 成绩
    // the question count, whatever the column names suggest.
    platform::db::Row Recent(const std::string& key = "综合试卷_(智能组卷)法规1") {
        auto r =
            Rows("SELECT 首次做卷日期, 正确率, 成绩, 考生答案 FROM 最近试卷表 WHERE 试卷名称 = ?",
                 {key});
        EXPECT_EQ(r.size(), 1u);
        // A missing row has already been reported by the expectation above; the empty row avoids
        // indexing an empty result.
        return r.empty() ? platform::db::Row(nullptr, {}) : r[0];
    }
};

TEST_F(TestRunTest, StartSeedsTheAnswerSheetWithTheSavedAnswersAndRegistersThePaper) {
    AddPaper();
    papers::buttks_Click(ctx);
    EXPECT_TRUE(session.keypadPollingOn);

    const auto sheet = Rows(
        "SELECT 题号, 标识, 正确项, 单多判, 题型排序, 卷号, 批注, 标签 FROM 输入表 ORDER BY 题号");
    ASSERT_EQ(sheet.size(), 3u);
    const char* ids[] = {"101", "102", "103"};
    const char* answers[] = {"B", "", "AC"};
    // The sort value follows the kind of question: 1 for 单项选择题, 2 for 多项选择题 and 3 for 判断题. It does
    // not decide the sheet order, since the 判断题 with value 3 comes first.
    const int orders[] = {3, 1, 2};
    for (int i = 0; i < 3; ++i) {
        // The paper numbers 2, 5 and 9 become 1, 2 and 3, without gaps, because later calls count
        // through the sheet by these numbers.
        EXPECT_EQ(sheet[i][0].asInt(), i + 1);
        EXPECT_EQ(sheet[i][1].asText(), ids[i]);
        EXPECT_EQ(sheet[i][2].asText(), answers[i]);
        EXPECT_EQ(sheet[i][4].asInt(), orders[i]);
        EXPECT_EQ(sheet[i][5].asText(), "综合试卷_(智能组卷)法规1");
        EXPECT_EQ(sheet[i][6].asText(), "n");
        EXPECT_EQ(sheet[i][7], platform::db::Value::Blob("tag"));
    }
    EXPECT_EQ(session.testQuestionCount, 3);
    EXPECT_EQ(session.testQuestionCountText, "3");
    EXPECT_EQ(session.QuestionKind(1), "判断题");
    EXPECT_EQ(session.QuestionKind(3), "多项选择题");
    EXPECT_EQ(session.QuestionArraySize(), 3);

    EXPECT_EQ(views.shown, std::vector<int>{1});
    EXPECT_EQ(session.mainQuestionNumber, 1);
    EXPECT_TRUE(session.TestRunning());
    EXPECT_TRUE(session.examClockOn);
    EXPECT_TRUE(session.strip.handInEnabled);
    EXPECT_FALSE(session.strip.paperChoiceEnabled);
    EXPECT_TRUE(session.strip.nextEnabled);
    EXPECT_EQ(session.strip.status, "请答题......");
    EXPECT_EQ(session.questionStintNumber, "1");

    auto recent = Recent();
    EXPECT_EQ(recent[0].asText(), common::Format(clock.Now()));
    EXPECT_EQ(recent[1].asText(), "1");
    EXPECT_EQ(recent[2].asText(), "3");
    EXPECT_EQ(session.recentPaperKey, "综合试卷_(智能组卷)法规1");
    EXPECT_EQ(session.paperQuestionCount, 3);

    // A later start changes only the start time of the recent row.
    EXPECT_TRUE(papers::Zjsjupdate(ctx, 2).ok());
    EXPECT_TRUE(dbs.work.Execute("UPDATE 测试表 SET 题号 = 4 WHERE 标识 = '101'").ok());
    EXPECT_TRUE(dbs.work
                    .Execute("INSERT INTO 测试表 (题号, 卷号, 标识) VALUES (10, "
                             "'综合试卷_(智能组卷)法规1', '104')")
                    .ok());
    clock.Advance(3600 * 1000);
    EXPECT_TRUE(papers::Ksksaa(ctx).ok());
    recent = Recent();
    EXPECT_EQ(recent[0].asText(), common::Format(clock.Now()));
    EXPECT_EQ(recent[1].asText(), "2");
    EXPECT_EQ(recent[2].asText(), "3");
    // The sheet is built anew with the added question, while the recent row keeps its count of 3
    // and is not duplicated.
    EXPECT_EQ(Count("SELECT count(*) FROM 输入表"), 4);
    EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表"), 1);
}

TEST_F(TestRunTest, AnEmptyPaperLeavesTheRunningTestAsItWas) {
    AddPaper();
    EXPECT_TRUE(papers::Ksksaa(ctx).ok());
    // A recognisable elapsed time: a start that reset the clock before finding the paper empty
    // would wipe the 1 checked below.
    session.elapsedDigits = {5, 1, 0, 0, 0, 0};
    session.paperKey = "综合试卷_(智能组卷)空卷2";
    // An empty paper counts as success without a message, so ok() does not tell a caller that a
    // test began. The old sheet must not be cleared until questions have been found.
    EXPECT_TRUE(papers::Ksksaa(ctx).ok());
    EXPECT_EQ(Count("SELECT count(*) FROM 输入表 WHERE 卷号 = '综合试卷_(智能组卷)法规1'"), 3);
    EXPECT_TRUE(session.TestRunning());
    EXPECT_TRUE(session.examClockOn);
    EXPECT_EQ(session.testQuestionCount, 3);
    EXPECT_EQ(session.elapsedDigits[1], 1);
    EXPECT_EQ(views.shown.size(), 1u);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表"), 1);
}

TEST_F(TestRunTest, NothingStartsWithoutAPaperOrWhileTheViewIsCurrent) {
    papers::buttks_Click(ctx);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"请选择一个试卷！"});
    EXPECT_FALSE(session.keypadPollingOn);
    AddPaper();
    // The paper exists and is chosen, so this flag alone is what holds the start back. The result
    // is ok again, and TestRunning() has to be asked.
    session.paperViewCurrent = true;
    EXPECT_TRUE(papers::Ksksaa(ctx).ok());
    EXPECT_FALSE(session.TestRunning());
    EXPECT_EQ(Count("SELECT count(*) FROM 输入表"), 0);
}

TEST_F(TestRunTest, NextQuestionUntilTheLast) {
    AddPaper();
    papers::xytcs(ctx);  // no test yet
    EXPECT_TRUE(views.shown.empty());
    EXPECT_TRUE(papers::Ksksaa(ctx).ok());
    papers::xytcs(ctx);
    papers::xytcs(ctx);
    // The start shows question 1 itself, and the two calls add 2 and 3. The call made before the
    // start leaves no entry.
    EXPECT_EQ(views.shown, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(session.strip.status, "请答题...");
    EXPECT_TRUE(session.strip.previousEnabled);
    // There is no wrapping round: past the last question the view is left alone, the message
    // appears and the next button is switched off.
    papers::xytcs(ctx);
    EXPECT_EQ(views.shown.size(), 3u);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"这是最后一道题!"});
    EXPECT_FALSE(session.strip.nextEnabled);
}

TEST_F(TestRunTest, TypedAnswersMarksAndNotesOfTheRunningTest) {
    AddPaper();
    EXPECT_TRUE(papers::Ksksaa(ctx).ok());
    // Marks and notes are stored under subject and question id, so the subject must be set here
    // and the id of each number below, before the calls that use them.
    session.currentQuestionSubject = "法规";
    EXPECT_TRUE(papers::dacp(ctx, 2, "自由作答").ok());
    EXPECT_EQ(Rows("SELECT 正确项 FROM 输入表 WHERE 题号 = 2")[0][0].asText(), "自由作答");
    EXPECT_EQ(session.currentAnswer, "自由作答");
    EXPECT_EQ(Recent()[1].asText(), "2");

    session.SetQuestionId(3, "103");
    // The call returns the new mark. A failed result becomes <failed>, which shows up as a plain
    // mismatch instead of reading a value that is not there.
    EXPECT_EQ(papers::ZjsjUpdateBj(ctx, 3).value_or("<failed>"), "1");  // unset -> "1"
    EXPECT_EQ(Recent()[1].asText(), "3");
    EXPECT_EQ(papers::GetQuestionStudyField(ctx, "法规", "103", StudyField::biaoji), "1");
    EXPECT_EQ(papers::ZjsjUpdateBj(ctx, 3).value_or("<failed>"), "0");  // toggled twice
    EXPECT_EQ(papers::ZjsjUpdateBj(ctx, 3).value_or("<failed>"), "1");

    session.SetQuestionId(1, "101");
    EXPECT_TRUE(papers::ZjsjUpdatePz(ctx, 1, "记住").ok());
    // The note lives in the field bj and the mark in biaoji; the two are easily confused.
    EXPECT_EQ(papers::GetQuestionStudyField(ctx, "法规", "101", StudyField::bj), "记住");
    // The position goes back from 3 to 1, so it follows the question last touched and not the
    // furthest one reached.
    EXPECT_EQ(Recent()[1].asText(), "1");
}

// The simulated exam's typed answer is kept like any captured answer: as the question's study
// answer and a track row, so that the next start shows it and the right/wrong table judges it.
TEST_F(TestRunTest, ATypedAnswerOfTheSimulatedExamIsKeptAsTheStudyAnswerAndTracked) {
    StartServer("2026-12-17 10:00:00");
    AddPaper();
    ASSERT_TRUE(papers::Ksksaa(ctx).ok());
    session.currentQuestionSubject = "法规";
    // AddPaper saves no answer for 102, so the C found later can come only from the typed answer.
    session.SetQuestionId(2, "102");

    ASSERT_TRUE(papers::dacp(ctx, 2, "C").ok());

    EXPECT_EQ(papers::GetQuestionStudyField(ctx, "法规", "102", StudyField::ksda), "C");
    const auto track = Rows("SELECT da, rq, zw FROM stgjb WHERE bs = '102' AND kh = 'card01'");
    ASSERT_EQ(track.size(), 1u);
    EXPECT_EQ(track[0][0].asText(), "C");
    EXPECT_EQ(track[0][1].asText(), "2026-12-17 10:00:00");
    EXPECT_EQ(views.tracksShown.back(), (std::pair<std::string, std::string>{"法规", "102"}));
    EXPECT_EQ(session.trackedAnswer, "C");
    // The next start of the paper shows the answer again.
    ASSERT_TRUE(papers::Ksksaa(ctx).ok());
    // The restart rebuilds the sheet, so this C has been read back from the saved study answer and
    // is not a remainder of the first run.
    EXPECT_EQ(Rows("SELECT 正确项 FROM 输入表 WHERE 题号 = 2")[0][0].asText(), "C");
}

// A start whose sheet cannot be written whole starts nothing and says so once.
TEST_F(TestRunTest, AStartWithAFailingSheetRowDoesNotStart) {
    AddPaper();
    // The trigger lets two rows in and fails on the third. A count of 0 afterwards means that the
    // two written rows were taken back, not merely that nothing was tried.
    ASSERT_TRUE(
        dbs.work.Exec("CREATE TRIGGER failing BEFORE INSERT ON 输入表 WHEN NEW.题号 = 3 BEGIN "
                      "SELECT RAISE(ABORT, 'disk is full'); END"));

    papers::buttks_Click(ctx);

    EXPECT_EQ(prompt.messages, std::vector<std::string>{"试卷启动出错！答题表未能写入，请重试。"});
    EXPECT_FALSE(session.TestRunning());
    EXPECT_FALSE(session.examClockOn);
    EXPECT_TRUE(views.shown.empty());
    EXPECT_EQ(session.testQuestionCount, 0);
    EXPECT_EQ(Count("SELECT count(*) FROM 输入表"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表"), 0);

    // The same when the last write, the recent-paper row, fails: the paper is not registered.
    ASSERT_TRUE(dbs.work.Exec("DROP TRIGGER failing"));
    // By now all three sheet rows have been written, so they must be undone together with the
    // failed registration. The second message brings the total to 2, one for each failed start.
    ASSERT_TRUE(
        dbs.work.Exec("CREATE TRIGGER failing BEFORE INSERT ON 最近试卷表 BEGIN "
                      "SELECT RAISE(ABORT, 'disk is full'); END"));
    papers::buttks_Click(ctx);
    EXPECT_EQ(prompt.messages.size(), 2u);
    EXPECT_FALSE(session.TestRunning());
    EXPECT_EQ(session.recentPaperKey, "");
    EXPECT_EQ(Count("SELECT count(*) FROM 输入表"), 0);
}

TEST_F(TestRunTest, AbandoningEndsTheTestWithoutHandIn) {
    AddPaper();
    EXPECT_TRUE(papers::Ksksaa(ctx).ok());
    papers::AbandonTest(ctx);
    EXPECT_FALSE(session.TestRunning());
    EXPECT_FALSE(session.examClockOn);
    EXPECT_FALSE(session.strip.handInEnabled);
    EXPECT_TRUE(session.strip.paperChoiceEnabled);
    EXPECT_EQ(session.strip.status, "已放弃！");
    EXPECT_TRUE(views.handIns.empty());
    // Abandoning leaves the answer sheet filled; what changes is the running state, the clock and
    // the buttons.
    EXPECT_EQ(Count("SELECT count(*) FROM 输入表"), 3);
}

TEST_F(TestRunTest, RestartingTheSamePaperClosesTheOpenStudyPeriodWithItsRecord) {
    StartServer("2024-05-01 09:00:00");
    AddPaper();
    const auto recordsOfCard = [&] {
        std::vector<platform::db::Row> mine;
        for (auto& r : server->Rows("regusertime"))
            if (r["xxkh"].asText() == session.cardNumber) mine.push_back(r);
        return mine;
    };
    const size_t before = recordsOfCard().size();
    EXPECT_TRUE(papers::Ksksaa(ctx).ok());
    EXPECT_EQ(session.studyPeriod.start, "2024-05-01 09:00:00");
    SetServerTime("2024-05-01 09:20:00");
    EXPECT_TRUE(papers::Ksksaa(ctx).ok());
    // The first period reached the server; a new one runs from the restart.
    const auto records = recordsOfCard();
    ASSERT_EQ(records.size(), before + 1);
    EXPECT_EQ(records.back()["kssj"].asText(), "2024-05-01 09:00:00");
    EXPECT_EQ(records.back()["jssj"].asText(), "2024-05-01 09:20:00");
    // The new period begins at the moment the old one ends, so no time falls between the two
    // records.
    EXPECT_EQ(session.studyPeriod.start, "2024-05-01 09:20:00");

    // When the record cannot be sent, the period is kept rather than lost.
    SetServerTime("2024-05-01 09:40:00");
    ASSERT_TRUE(
        server->SetFailure("lmnet/tvsoftmdb/remotesql1.asp", StandinServer::Failure::Refuse).ok());
    // The start itself still succeeds when the record cannot be sent. The period keeps its start
    // of 09:20, so a later send can cover that time as well.
    EXPECT_TRUE(papers::Ksksaa(ctx).ok());
    EXPECT_EQ(session.studyPeriod.start, "2024-05-01 09:20:00");
}

// Starting another paper closes the open period with the name and subject of the paper it was
// opened for.
TEST_F(TestRunTest, StartingAnotherPaperClosesThePeriodWithTheOldPapersNameAndSubject) {
    StartServer("2024-05-01 09:00:00");
    session.subjects = {"药学", "法规"};
    // The two cases stand for the two forms of key. A composed paper is recorded under its name
    // without the underscore, a chapter paper under the third part of its key.
    struct Case {
        std::string oldKey, newKey, start, restart, content, subject;
    } cases[] = {
        {"综合试卷_(智能组卷)法规1", "综合试卷_(智能组卷)药学2", "2024-05-01 09:00:00",
         "2024-05-01 09:20:00", "综合试卷(智能组卷)法规1", "法规"},
        {"法规_章节练习_第一章_0_分类试卷", "药学_章节练习_第二章_0_分类试卷",
         "2024-05-01 11:00:00", "2024-05-01 11:20:00", "第一章", "法规"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldKey);
        AddPaper(c.newKey);
        // The old paper is added second so that it is the current one when the first start comes.
        AddPaper(c.oldKey);
        session.questionSubject = "法规";
        // Drops the period still open from the previous case, which would otherwise be closed and
        // sent by the first start here.
        session.studyPeriod = {};
        SetServerTime(c.start);
        EXPECT_TRUE(papers::Ksksaa(ctx).ok());
        // The other paper is chosen and shows its own subject before it starts.
        SetServerTime(c.restart);
        // The session already describes the new paper when the old period is closed. The record
        // must therefore be built from what the period kept when it was opened, or it would name
        // 药学.
        session.paperKey = c.newKey;
        session.questionSubject = "药学";
        EXPECT_TRUE(papers::Ksksaa(ctx).ok());
        const auto records = server->Rows("regusertime");
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back()["kssj"].asText(), c.start);
        EXPECT_EQ(records.back()["xxnr"].asText(), c.content);
        EXPECT_EQ(records.back()["km"].asText(), c.subject);
        EXPECT_EQ(session.studyPeriod.paperKey, c.newKey);
        papers::AbandonTest(ctx);
    }
}

// A chapter paper from its tree key to the time limit: composition, start, recorded answers,
// the idle cut and the automatic hand-in.
TEST_F(TestRunTest, AChapterPaperFromItsTreeKeyToTheTimeLimit) {
    StartServer("2024-05-01 09:00:00");
    TestQuestion q1 = Question("法规", "章节练习", "第一章", "单项选择题");
    q1.number = 1;
    q1.key = "B";
    TestQuestion q2 = Question("法规", "章节练习", "第一章", "判断题");
    q2.number = 2;
    q2.key = "T";
    const std::string id1 = std::to_string(AddQuestion(q1));
    const std::string id2 = std::to_string(AddQuestion(q2));

    // The tree key loses its leading K_ and gains _分类试卷 to become the paper key that the session
    // and the tables use.
    session.paperKey = papers::Zjsj2(ctx, "K_法规_章节练习_第一章_0");
    ASSERT_EQ(session.paperKey, "法规_章节练习_第一章_0_分类试卷");
    session.studyMode = papers::StudyMode::BankTest;
    // Ten minutes, which is 600 ticks of one second in the loops below.
    session.timeLimitText = "10";
    session.subjects = {"法规"};
    session.questionSubject = "法规";
    papers::buttks_Click(ctx);
    ASSERT_TRUE(session.TestRunning());
    EXPECT_EQ(session.studyPeriod.start, "2024-05-01 09:00:00");

    // Answers as answer capture records them: the saved answer, then the track.
    session.currentQuestionSubject = "法规";
    auto answer = [&](const std::string& id, const std::string& a, const std::string& at) {
        SetServerTime(at);
        EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "法规", id, StudyField::ksda, a).ok());
        EXPECT_TRUE(papers::RecordAnswer(ctx, "法规", id, a).ok());
        EXPECT_TRUE(papers::BuildAnswerHistoryHtml(ctx, "法规", id, 0).ok());
    };
    answer(id1, "A", "2024-05-01 09:01:00");
    answer(id1, "B", "2024-05-01 09:02:00");  // within 120 minutes: replaces the first
    answer(id2, "A", "2024-05-01 09:03:00");  // "A" answers a "T" key
    EXPECT_EQ(Count("SELECT count(*) FROM stgjb WHERE bs = ?", {id1}), 1);
    EXPECT_EQ(Rows("SELECT da FROM stgjb WHERE bs = ?", {id1})[0][0].asText(), "B");
    const auto row = Rows("SELECT ksda, cc, dc, fl, zw FROM xjjhb WHERE bs = ?", {id1});
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][0].asText(), "B");
    // The wrong answer A was replaced by B, so it is no longer counted: cc is 0 and dc is 1.
    EXPECT_EQ(row[0][1].asText(), "0");
    EXPECT_EQ(row[0][2].asText(), "1");
    EXPECT_EQ(row[0][3].asText(), "已经做过");
    EXPECT_EQ(row[0][4].asText(), "1");
    EXPECT_EQ(papers::GetQuestionStudyField(ctx, "法规", id2, StudyField::fl), "已经做过");

    // 300 seconds on question 1: the study period goes to the server, the clock pauses.
    papers::ExamClock examClock(ctx);
    const auto recordsBefore = server->Rows("regusertime").size();
    // The answers above moved the server time to 09:03. Set back to the start of the period, it
    // reaches 09:05 after 300 ticks and the record holds 300 seconds; otherwise it would hold 480.
    SetServerTime("2024-05-01 09:00:00");  // the server's time follows the local clock
    // One tick short of the limit, the clock must still run. The 300th tick, made separately
    // below, is the one that stops it.
    for (int i = 0; i < 299; ++i) {
        clock.Advance(1000);
        examClock.tick();
    }
    EXPECT_TRUE(session.examClockOn);
    clock.Advance(1000);
    examClock.tick();
    EXPECT_FALSE(session.examClockOn);
    EXPECT_FALSE(session.studyPeriod.open());
    const auto records = server->Rows("regusertime");
    ASSERT_EQ(records.size(), recordsBefore + 1);
    EXPECT_EQ(records.back()["bcys"].asInt(), 300);
    EXPECT_EQ(records.back()["xxnr"].asText(), "第一章");
    EXPECT_EQ(records.back()["xxkh"].asText(), "card01");
    EXPECT_EQ(session.strip.progressValue, 300);
    for (int i = 0; i < 50; ++i) {  // paused: nothing counts
        clock.Advance(1000);
        examClock.tick();
    }
    EXPECT_EQ(session.strip.progressValue, 300);
    // The 50 ticks of the pause are left out, so 300 seconds remain, shown as five minutes.
    EXPECT_EQ(session.strip.elapsedText, "00:05:00");

    // The next question restarts the clock and opens a new period; at ten minutes the test is
    // handed in without asking.
    SetServerTime("2024-05-01 09:10:00");
    papers::xytcs(ctx);
    EXPECT_TRUE(session.examClockOn);
    EXPECT_EQ(session.studyPeriod.start, "2024-05-01 09:10:00");
    // These 299 ticks bring the total to 599. The loop ends early at a hand-in, so one that comes
    // too soon is caught by the check after it.
    for (int i = 0; i < 299 && views.handIns.empty(); ++i) {
        clock.Advance(1000);
        examClock.tick();
        // Without a new stint, question 2 would reach its own 300 seconds on the very tick that
        // completes the 600. After this redraw it has just 149 ticks behind it at that point, so
        // the time limit alone is tested.
        if (i == 150) views.ShowQuestion(session.mainQuestionNumber);  // a redraw: a new stint
    }
    EXPECT_TRUE(views.handIns.empty());
    EXPECT_TRUE(session.examClockOn);
    clock.Advance(1000);
    examClock.tick();
    EXPECT_EQ(views.handIns, std::vector<int>{0});
    // The flag is up while the hand-in runs, which lets the hand-in know the reason, and it is
    // down again afterwards.
    EXPECT_EQ(views.limitAtHandIn, std::vector<bool>{true});
    EXPECT_EQ(views.dialogCloses, 1);
    EXPECT_FALSE(session.timeLimitReached);
    EXPECT_FALSE(session.examClockOn);
}

}  // namespace
}  // namespace tavlen::testing

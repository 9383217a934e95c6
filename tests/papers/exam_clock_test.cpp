/*
 * Drives the exam clock second by second against a running two-question test and watches the
 * session and the recorded view calls. Each tick counts the elapsed time and reads the question
 * box again; it may also hand in at the time limit or pause the clock after 300 seconds on one
 * question. Showing a question resets that idle count and, during a test, switches the clock back
 * on. The clock has to be ticked by hand here, after the simulated time has been advanced.
 */
#include "papers/exam_clock.h"

#include "papers_fixture.h"

namespace tavlen::testing {
namespace {

class ExamClockTest : public PapersTest {
  protected:
    // A running test on a paper of two questions, question 1 on screen.
    void StartTest(const std::string& limit, papers::StudyMode mode = papers::StudyMode::BankTest) {
        for (int i = 1; i <= 2; ++i)
            EXPECT_TRUE(dbs.work
                            .Execute("INSERT INTO 测试表 (题号, 卷号, 标识) VALUES (?, 'P_x', ?)",
                                     {i, std::to_string(i)})
                            .ok());
        // Ksksaa finds the paper through the session, so the key, limit and mode are set before
        // the call.
        session.paperKey = "P_x";
        session.timeLimitText = limit;
        session.studyMode = mode;
        EXPECT_TRUE(papers::Ksksaa(ctx).ok());
        // A failing ASSERT leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(session.TestRunning());
    }
    // n ticks, one second apart; a question is shown again every `redrawEvery` ticks so that
    // the idle cut stays away.
    void Tick(int n, int redrawEvery = 200) {
        // The redraw count starts again at 1 with each call. A redrawEvery larger than n therefore
        // means no redraw at all, which is how the idle tests below let the 300 seconds run out.
        for (int i = 1; i <= n; ++i) {
            clock.Advance(1000);
            examClock.tick();
            if (i % redrawEvery == 0) views.ShowQuestion(1);
        }
    }
    papers::ExamClock examClock{ctx};
};

TEST_F(ExamClockTest, TheTimeLimitHandsInOnTheTickThatReachesIt) {
    ASSERT_NO_FATAL_FAILURE(StartTest("1"));
    // The limit is in minutes: "1" gives 60 ticks, so the 59th must not hand in yet and the 60th
    // must.
    Tick(59);
    EXPECT_TRUE(views.handIns.empty());
    EXPECT_EQ(session.strip.progressValue, 59);
    EXPECT_EQ(session.strip.progressMax, 60);
    Tick(1);
    EXPECT_EQ(views.dialogCloses, 1);
    EXPECT_EQ(views.handIns, std::vector<int>{0});
    // The limit flag is up while the hand-in runs, so that the hand-in can tell a forced end from
    // a click, and is down again afterwards.
    EXPECT_EQ(views.limitAtHandIn, std::vector<bool>{true});
    EXPECT_FALSE(session.timeLimitReached);
    EXPECT_FALSE(session.examClockOn);
    // With the clock off, further ticks must not hand in a second time.
    Tick(5);
    EXPECT_EQ(views.handIns.size(), 1u);
}

TEST_F(ExamClockTest, NoAutomaticHandInWhilePractisingOrWithoutAPositiveLimit) {
    struct Case {
        const char* limit;
        papers::StudyMode mode;
    };
    const Case cases[] = {{"1", papers::StudyMode::BankPractice},
                          {"0", papers::StudyMode::BankTest},
                          {"abc", papers::StudyMode::BankTest},
                          {"-5", papers::StudyMode::BankTest}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        // All rounds share one fixture and StartTest inserts the same two questions, so the rows
        // of the previous round go first.
        EXPECT_TRUE(dbs.work.Execute("DELETE FROM 测试表").ok());
        ASSERT_NO_FATAL_FAILURE(StartTest(c.limit, c.mode));
        // 130 seconds run well past a one-minute limit; the expected 00:02:10 in each round also
        // shows that a new start sets the counter back to zero.
        Tick(130, 100);
        EXPECT_TRUE(views.handIns.empty());
        EXPECT_TRUE(session.examClockOn);
        EXPECT_EQ(session.strip.elapsedText, "00:02:10");
    }
}

TEST_F(ExamClockTest, AVeryLongLimitStillCountsTheElapsedSeconds) {
    // 99999999 minutes are 5,999,999,940 seconds, too many for a 32-bit int, and 1e300 fits no
    // integer type. The progress maximum must still come out above the elapsed value, or the first
    // ticks would hand in.
    for (const char* limit : {"99999999", "1e300"}) {
        SCOPED_TRACE(limit);
        EXPECT_TRUE(dbs.work.Execute("DELETE FROM 测试表").ok());
        ASSERT_NO_FATAL_FAILURE(StartTest(limit));
        Tick(3);
        EXPECT_EQ(session.strip.progressValue, 3);
        EXPECT_GT(session.strip.progressMax, 3);
        EXPECT_TRUE(views.handIns.empty());
    }
}

TEST_F(ExamClockTest, ALimitLoweredBelowTheElapsedTimeHandsInAtTheNextTick) {
    ASSERT_NO_FATAL_FAILURE(StartTest("120"));
    Tick(90);
    // The limit text is read again at the tick. The 91 elapsed seconds are already past the new
    // 60, so the test has to be "at least the limit", not "equal to it".
    session.timeLimitText = "1";
    EXPECT_TRUE(views.handIns.empty());
    Tick(1);
    EXPECT_EQ(views.handIns.size(), 1u);
}

TEST_F(ExamClockTest, WithoutARunningTestTheClockStopsAndNeverHandsIn) {
    session.paperKey = "P_x";
    session.timeLimitText = "1";
    session.examClockOn = true;  // e.g. switched on by a render
    Tick(70);
    EXPECT_FALSE(session.examClockOn);
    EXPECT_TRUE(views.handIns.empty());
    EXPECT_EQ(session.strip.progressValue, 0);
    // A render outside a test does not switch it on either.
    views.ShowQuestion(1);
    EXPECT_FALSE(session.examClockOn);
}

TEST_F(ExamClockTest, ElapsedDisplaysAndTheQuestionNumberOnScreen) {
    ASSERT_NO_FATAL_FAILURE(StartTest("120"));
    Tick(1);
    EXPECT_EQ(session.strip.elapsedText, "00:00:01");
    EXPECT_EQ(session.elapsedTimeText, "00小时00分01秒");
    EXPECT_EQ(views.clockTicks, 1);
    // The leading number counts and the box is rewritten from it, so "2x" becomes "2".
    session.questionNumberText = "2x";  // an exam window wrote the box
    Tick(1);
    EXPECT_EQ(session.mainQuestionNumber, 2);
    EXPECT_EQ(session.questionNumberText, "2");
}

TEST_F(ExamClockTest, AQuestionNumberNoPaperCanHoldReadsAsNone) {
    ASSERT_NO_FATAL_FAILURE(StartTest("120"));
    // 32767 is the largest number accepted; one more, or a negative, reads as 0. Fractions are cut
    // off, and leading blanks and trailing letters are ignored.
    const struct {
        const char* box;
        int number;
    } cases[] = {
        {"99999999999", 0}, {"1e10", 0}, {"-3", 0},      {"32768", 0},
        {"32767", 32767},   {"7.9", 7},  {" 12abc", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        session.questionNumberText = c.box;
        Tick(1);
        EXPECT_EQ(session.mainQuestionNumber, c.number);
        EXPECT_EQ(session.questionNumberText, std::to_string(c.number));
    }
}

TEST_F(ExamClockTest, IdleCutAfterThreeHundredSecondsOnOneQuestion) {
    StartServer("2024-05-01 09:00:00");
    ASSERT_NO_FATAL_FAILURE(StartTest("120"));
    ASSERT_EQ(session.studyPeriod.start, "2024-05-01 09:00:00");
    const auto before = server->Rows("regusertime").size();
    SetServerTime("2024-05-01 09:05:00");
    // No redraw happens here, so the 300th tick, and not the 299th, stops the clock, closes the
    // study period and sends its one record.
    Tick(299, 1000);
    EXPECT_TRUE(session.examClockOn);
    EXPECT_TRUE(session.studyPeriod.open());
    Tick(1, 1000);
    EXPECT_FALSE(session.examClockOn);
    EXPECT_FALSE(session.questionStintStart.has_value());
    EXPECT_EQ(server->Rows("regusertime").size(), before + 1);
    // A paused clock neither counts on nor sends the period again.
    Tick(20, 1000);
    EXPECT_EQ(server->Rows("regusertime").size(), before + 1);
    EXPECT_EQ(session.strip.progressValue, 300);

    // Showing the same question again restarts the clock with a new period.
    SetServerTime("2024-05-01 09:07:00");
    views.ShowQuestion(1);
    EXPECT_TRUE(session.examClockOn);
    EXPECT_EQ(session.studyPeriod.start, "2024-05-01 09:07:00");
    // The elapsed time goes on from 300 after the pause; only the study period starts afresh.
    Tick(1, 1000);
    EXPECT_EQ(session.strip.progressValue, 301);
}

TEST_F(ExamClockTest, NoIdleCutWhenAnotherQuestionIsOnScreen) {
    ASSERT_NO_FATAL_FAILURE(StartTest("120"));
    session.questionNumberText = "2";  // moved on by an exam window, without a render here
    // 400 seconds without a redraw exceed the idle span, but the box no longer names the question
    // that was shown, so the cut does not apply.
    Tick(400, 1000);
    EXPECT_TRUE(session.examClockOn);
    EXPECT_TRUE(session.questionStintStart.has_value());
}

}  // namespace
}  // namespace tavlen::testing

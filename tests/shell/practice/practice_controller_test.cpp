/*
 * Drives the practice window through its handlers for paging, timers, tree clicks, answers and
 * hand-in. A test opens the window, loads it, calls handlers and then reads the results from the
 * window's state, the written page, the session and the database tables. The session and the clock
 * are shared with the fixture, so resume values must be set before Form_Load, and time passes only
 * when a test advances the clock.
 */
#include "practice_fixture.h"

namespace tavlen::testing {
namespace {

// At 20 questions a page, 45 questions make three pages, the last with 41 to 45. A step past
// either end gives a message and leaves the page as it is.
TEST_F(PracticeWindowTest, PagesThroughFortyFiveQuestions) {
    ChapterOf(45);
    auto w = Open();
    ASSERT_TRUE(w->Form_Load());
    EXPECT_EQ(w->state().caption, "Tavlen系统V2.91（题库练习）（分页显示，每页20题，不计时间）");
    EXPECT_EQ(w->practice().kindSummary, "单项选择题45题、 共计45题");
    EXPECT_EQ(w->state().pages, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Shown(), Range(1, 20));
    EXPECT_EQ(w->practice().caption, "(20题/页,第1页,共3页)");
    w->XPButton11_Click();
    EXPECT_EQ(prompt.messages.back(), shell::kPracticeFirstPage);
    w->XPButton12_Click();
    EXPECT_EQ(Shown(), Range(21, 40));
    w->XPButton10_Click();
    EXPECT_EQ(Shown(), Range(41, 45));
    EXPECT_EQ(w->practice().caption, "(20题/页,第3页,共3页)");
    // The count is kept so that the refused step can be shown to write no page again, which the
    // page number alone would not tell.
    const int written = webBrowser1.pagesWritten();
    w->XPButton12_Click();
    EXPECT_EQ(prompt.messages.back(), shell::kPracticeLastPage);
    EXPECT_EQ(w->practice().page, 3);
    EXPECT_EQ(webBrowser1.pagesWritten(), written);
    w->Combo1_Click(2);
    EXPECT_EQ(Shown(), Range(21, 40));
    w->Combo1_Click(9);  // not a page of the paper
    EXPECT_EQ(w->practice().page, 2);
    w->XPbutton1_Click();
    EXPECT_EQ(Shown(), Range(1, 20));
}

// The page is (reached - 1) / 20 + 1 in whole numbers: 20 gives 1, 21 gives 2, 40 gives 2 and 41
// gives 3. The values 0 and 1 land on page 1 without a message, since there is no progress to
// return to.
TEST_F(PracticeWindowTest, ResumeLandsOnThePageOfTheQuestion) {
    struct Case {
        int reached;
        int page;
        bool message;
    } cases[] = {{0, 1, false}, {1, 1, false}, {2, 1, true}, {20, 1, true},
                 {21, 2, true}, {40, 2, true}, {41, 3, true}};
    ChapterOf(45);
    for (const Case& c : cases) {
        prompt.messages.clear();
        session.resumeLastReached = c.reached;
        // Loading uses up the resume values, so they are set again for each case before the window
        // is opened.
        session.resumeQuestion = 2;
        auto w = Open();
        ASSERT_TRUE(w->Form_Load());
        EXPECT_EQ(w->practice().page, c.page) << c.reached;
        EXPECT_EQ(Shown().front(), (c.page - 1) * 20 + 1) << c.reached;
        EXPECT_EQ(!prompt.messages.empty(), c.message) << c.reached;
        EXPECT_EQ(session.resumeLastReached, 0);
        w->Form_Unload();
    }
}

TEST_F(PracticeWindowTest, NoPaperOrAnEmptyPaper) {
    Add(Question("单项选择题", "题", "B"));
    {
        // Without a chosen paper the window still opens with its tree, but paging and hand-in do
        // nothing and stay silent. The block ends this window before the next one is opened.
        auto w = Open();
        ASSERT_TRUE(w->Form_Load());
        EXPECT_FALSE(w->state().tree.empty());
        w->XPButton12_Click();
        w->XPButton13_Click();
        EXPECT_TRUE(prompt.messages.empty());
        EXPECT_EQ(webBrowser1.pagesWritten(), 0);
        w->Form_Unload();
    }
    // A chosen paper without questions opens no window.
    session.paperKey = "药学_空试卷";
    auto w = Open();
    EXPECT_FALSE(w->Form_Load());
    EXPECT_EQ(prompt.messages.back(), shell::kPracticeEmptyPaper);
    EXPECT_EQ(webBrowser1.pagesWritten(), 0);
}

TEST_F(PracticeWindowTest, TreeNodesAndAChapterClick) {
    ChapterOf(3);
    ASSERT_TRUE(
        dbs.work.Execute("insert into 试卷表 values ('药学专业知识一模拟', '综合试卷')").ok());
    auto w = Open();
    ASSERT_TRUE(w->Form_Load());
    std::vector<std::string> keys;
    for (const auto& n : w->state().tree) keys.push_back(n.key);
    // Nodes come with their children directly behind them. One subject takes Root0, so the other
    // roots run from Root1 to Root6, and the stored paper hangs under Root1.
    const std::vector<std::string> expected = {"Root0",
                                               "Root_章节练习0",
                                               "K_药学专业知识一_章节练习_第一章_0",
                                               "Root1",
                                               "H_药学专业知识一模拟",
                                               "Root2",
                                               "Root3",
                                               "Root4",
                                               "Root5",
                                               "Root6"};
    EXPECT_EQ(keys, expected);
    // The chapter of the paper already open does nothing; a root does nothing.
    const int written = webBrowser1.pagesWritten();
    w->trv_Click("Root0");
    EXPECT_EQ(webBrowser1.pagesWritten(), written);
    w->trv_Click("K_药学专业知识一_章节练习_第一章_0");
    EXPECT_EQ(session.paperKey, "药学专业知识一_章节练习_第一章_0_分类试卷");
    EXPECT_EQ(Count("select count(*) from 输入表 where 卷号 = ?", {session.paperKey}), 3);
    // Equal counts with and without the paper's key show that the rows of the paper open before
    // were removed.
    EXPECT_EQ(Count("select count(*) from 输入表"), 3);  // only the new paper's rows
    w->trv_Click("K_药学专业知识一_章节练习_第一章_0");
    EXPECT_EQ(webBrowser1.pagesWritten(), written + 1);
}

// On page 2 the check begins at 0 seconds with question 20, the one before the page, and moves on
// every ten seconds until 25 at 50 seconds; the timer then turns itself off. Page 1 has no
// question before it, so its first check is question 1 at 10 seconds and its last is 20 at 200.
TEST_F(PracticeWindowTest, QuestionCheckEveryTenSecondsOnPageTwo) {
    ChapterOf(25);
    auto w = Open();
    ASSERT_TRUE(w->Form_Load());
    w->XPButton12_Click();
    for (int s = 0; s <= 80; ++s) {
        w->Timer2_Tick();
        clock.Advance(1000);
    }
    EXPECT_EQ(check.checked, (std::vector<int>{20, 21, 22, 23, 24, 25}));
    EXPECT_FALSE(w->practice().checkTimerOn);
    // Page 1: nothing at 0 s, then 1 to 20.
    check.checked.clear();
    w->XPbutton1_Click();
    for (int s = 0; s <= 250; ++s) {
        w->Timer2_Tick();
        clock.Advance(1000);
    }
    EXPECT_EQ(check.checked, Range(1, 20));
    // Ticks that come late (every 7 seconds) still check every question once, in order.
    check.checked.clear();
    w->XPButton12_Click();
    // Seven seconds is shorter than the ten-second step, so no step passes without a tick:
    // question 21 is due at 10 seconds and caught at 14, question 25 is due at 50 and caught at
    // 56.
    for (int s = 0; s <= 14; ++s) {
        w->Timer2_Tick();
        clock.Advance(7000);
    }
    EXPECT_EQ(check.checked, (std::vector<int>{20, 21, 22, 23, 24, 25}));
}

TEST_F(PracticeWindowTest, IdleRuleClosesThePeriodOnce) {
    StartServer("2026-03-01 10:00:00");
    ChapterOf(3);
    auto w = Open();
    ASSERT_TRUE(w->Form_Load());
    ASSERT_TRUE(session.studyPeriod.open());
    // One second short of the five-minute limit the period stays open; the next second reaches 300
    // and closes it.
    clock.Advance(299'000);
    w->Timer1_Tick();
    EXPECT_TRUE(session.studyPeriod.open());
    SetServerTime("2026-03-01 10:05:00");
    clock.Advance(1000);
    w->Timer1_Tick();
    EXPECT_FALSE(session.studyPeriod.open());
    EXPECT_FALSE(session.questionStintStart);
    EXPECT_FALSE(w->state().idleRuleOn);
    // An answer opens a new period, which the idle rule no longer closes.
    session.questionStintStart = clock.Now();
    papers::OpenStudyPeriodIfClosed(ctx);
    clock.Advance(400'000);
    w->Timer1_Tick();
    EXPECT_TRUE(session.studyPeriod.open());
}

TEST_F(PracticeWindowTest, AnswersByClickAndRefusesNumbersOffThePaper) {
    ChapterOf(3);
    auto w = Open();
    ASSERT_TRUE(w->Form_Load());
    auto sheet = [&](int n) { return Sheet(n); };
    // Numbers off the paper, and a simple question's option sent for another question.
    for (const char* pair : {"999,999", "0,0", "1,2", "-1,1"}) {
        std::string a(pair);
        const auto comma = a.find(',');
        // The number before the comma goes to the first command and the one behind it to the
        // second, so 1,2 names question 1 and then question 2.
        w->host().MainIE_Sink_BeforeNavigate2("happ://ct.getth(" + a.substr(0, comma) + ")");
        w->host().MainIE_Sink_BeforeNavigate2("happ://ct.geta2(" + a.substr(comma + 1) + ")");
    }
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(sheet(n), "") << n;
    // A click on option C of question 2 stores it.
    ASSERT_TRUE(webBrowser1.Click("ID_2_C@2"));
    // The answer has to reach both the stored sheet and the answer field on the page.
    EXPECT_EQ(sheet(2), "C");
    EXPECT_EQ(webBrowser1.ElementText("ksdaID_2_2").value_or(""), "C");
}

TEST_F(PracticeWindowTest, HandInScoresClosesAndShowsTheList) {
    ChapterOf(2);
    auto w = Open();
    ASSERT_TRUE(w->Form_Load());
    ASSERT_TRUE(webBrowser1.Click("ID_1_B@1"));
    // Only the refusal is queued. The second press finds no answer waiting, which counts as yes,
    // so the hand-in goes through.
    prompt.yesNoAnswers = {false};
    w->XPButton13_Click();
    EXPECT_EQ(closes, 0);
    w->XPButton13_Click();
    EXPECT_EQ(prompt.messages.back(), shell::kPracticeHandInQuestion);
    EXPECT_EQ(closes, 1);
    // The unanswered question gets a row too, so there are two rows for one answer, and only one
    // of them is marked correct.
    EXPECT_EQ(Count("select count(*) from zwb"), 2);
    EXPECT_EQ(Count("select count(*) from zwb where 正误情况 = '正确'"), 1);
    EXPECT_EQ(rightWrongList.filters, std::vector<std::string>{papers::kAllTestedFilter});
    EXPECT_EQ(Count("select count(*) from 成绩表"), 1);
    // The file and the session are given opposite values, so the check after unloading shows which
    // of them wins.
    ASSERT_TRUE(common::IniWrite(ctx.IniPath(), "xhqset", "jpkjj", "0").ok());
    session.keypadOption = true;
    w->Form_Unload();
    EXPECT_EQ(mainShown, 1);
    EXPECT_FALSE(session.keypadOption);  // restored from the settings file's jpkjj
}

}  // namespace
}  // namespace tavlen::testing

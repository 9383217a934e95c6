/*
 * Exercises the logic shared by the review and exam windows, using hooks that count or record
 * calls in place of real dialogs. A test usually starts a three-question paper, opens a window
 * from one of the two tables, calls its click handlers or ticks the fake clock, and reads back the
 * window state, the session and the database. Ticks run from the root's exam clock through
 * WindowClockViews to the window Open registered last. The session is shared by all parts, so
 * loops that open several windows unload one before opening the next.
 */
#include "shell/review/exam_window_common.h"

#include <memory>

#include "pages/pages_fixture.h"

namespace tavlen::testing {
namespace {

// The exam windows' calls up from the clock, as the main window passes them on: the labels of
// the window, and at the limit the window closing before the hand-in.
class WindowClockViews : public papers::ExamWindows {
  public:
    // Borrowed from the unique_ptr that Open returns. It is null until the first Open, and ticks
    // before then are dropped; after that the clock may tick only while that window object lives.
    shell::ExamWindowCommon* window = nullptr;
    void ClockTicked(const papers::TestSession&) override {
        if (window) window->ClockTicked();
    }
    // The time limit unloads the window directly and does not go through its close hook, which is
    // why the limit tests expect closes to stay 0.
    void CloseExamDialogs() override {
        if (window) window->Unload();
    }
};

class ExamWindowCommonTest : public PagesTest {
  protected:
    // The active window is reported as Review throughout, also in tests that open the exam table,
    // so differences between the two windows come from the table alone.
    ExamWindowCommonTest() {
        root.AttachWindows({.examWindows = &clockViews,
                            .paperTree = &views,
                            .rightWrongList = &rightWrongList,
                            .activeWindow = [] { return pages::ActiveWindow::Review; }});
    }
    // A paper of two single-choice questions and one multiple-choice question, started.
    void StartPaper() {
        // The order fixes the numbers the tests rely on: questions 1 and 2 are single choice,
        // question 3 is the only multiple choice, and 4 is the first number beyond the paper.
        Add(Question("单项选择题", "题1", "B"));
        Add(Question("单项选择题", "题2", "C"));
        Add(Question("多项选择题", "题3", "AB"));
        ASSERT_NO_FATAL_FAILURE(StartChapterPaper());
    }
    // Returns a window that is already loaded and receives the clock ticks. Its hooks capture the
    // fixture, so it must not outlive the test.
    std::unique_ptr<shell::ExamWindowCommon> Open(const shell::ExamWindowTable& table) {
        auto w = std::make_unique<shell::ExamWindowCommon>(
            ctx, pump, table,
            shell::ExamWindowHooks{.showQuestion =
                                       [this](int n) {
                                           // Recording alone would not be enough: Show also moves
                                           // the session to question n, and the status line
                                           // written afterwards takes its number from there.
                                           shown.push_back(n);
                                           Show(n);
                                       },
                                   .jumpBeyond = [this] { ++beyond; },
                                   .unloadNoticePopup = [this] { ++tipUnloads; },
                                   .candidateInfo = [this] { ++infos; },
                                   .calculator = [this] { ++calculators; },
                                   .note = [this](int n) { notes.push_back(n); },
                                   .close = [this] { ++closes; }});
        w->Load();
        clockViews.window = w.get();
        return w;
    }
    // A completed hand-in leaves one score row, so a count of 1 proves both that the paper was
    // handed in and that it was not handed in twice.
    int ScoreRows() { return static_cast<int>(Rows("select 成绩 from 成绩表").size()); }
    // Reads the mark from the study data, independent of state().marked, so a test can tell a
    // stored mark from one that is merely displayed.
    std::string Mark(int n) {
        return papers::GetQuestionStudyField(ctx, "药学专业知识一", session.QuestionId(n),
                                             papers::StudyField::biaoji);
    }

    WindowClockViews clockViews;
    std::vector<int> shown, notes;
    int beyond = 0, tipUnloads = 0, infos = 0, calculators = 0, closes = 0;
};

TEST_F(ExamWindowCommonTest, LoadSetsTheOpenFlagAndTheLabelsAndUnloadClearsIt) {
    StartPaper();
    struct Case {
        const shell::ExamWindowTable& table;
        // A pointer to member lets one loop check that each table drives its own open flag in the
        // session.
        bool papers::TestSession::*flag;
    } cases[] = {{shell::kReviewWindowTable, &papers::TestSession::reviewWindowOpen},
                 {shell::kExamWindowTable, &papers::TestSession::examWindowOpen}};
    for (const Case& c : cases) {
        auto w = Open(c.table);
        EXPECT_TRUE(session.*c.flag);
        EXPECT_EQ(w->state().subject, "药学专业知识一");
        EXPECT_EQ(w->state().startTime, common::Format(clock.Now()));
        EXPECT_EQ(w->state().used, "00：00：00");
        w->Unload();
        EXPECT_FALSE(session.*c.flag);
        // Unloading twice must be harmless: four Unload calls on two windows give only two calls
        // of the popup hook below.
        w->Unload();
    }
    EXPECT_EQ(tipUnloads, 2);
}

TEST_F(ExamWindowCommonTest, StatusLineCountsTheKindAndThePaper) {
    StartPaper();
    auto w = Open(shell::kReviewWindowTable);
    w->tsa("单项选择题");
    EXPECT_EQ(w->state().status, "题型:单项选择题，共 2 题，当前总进度:第 1/3 题");
    // This moves the session without passing through the window's hook, so the status line is
    // stale until tsa is called again. The kind's count comes from the argument, the progress from
    // the session: 1 question of the kind, number 3 of 3.
    Show(3);
    w->tsa("多项选择题");
    EXPECT_EQ(w->state().status, "题型:多项选择题，共 1 题，当前总进度:第 3/3 题");
}

TEST_F(ExamWindowCommonTest, ResumeMessageOnceAtActivation) {
    StartPaper();
    session.paperName = "第一章练习";
    session.paperQuestionCount = 3;
    // Reaching question 1 is not worth a message. Question 2 of 3 gives the short text, and
    // question 3 of 3 adds the paper's size. The number shown is the one reached, not
    // resumeQuestion, which differs in the last two cases.
    struct Case {
        int reached;
        int resumeQuestion;
        std::string message;  // "" = none
    } cases[] = {{1, 2, ""},
                 {2, 1,
                  "最近做过的试卷名称：\r\n\r\n第一章练习\r\n\r\n上次测试您最后做到本试卷的第 2 "
                  "题\r\n\r\n点击确定进入此试卷！"},
                 {3, 2,
                  "最近做过的试卷名称：\r\n\r\n第一章练习\r\n\r\n上次测试您最后做到本试卷的第 3 "
                  "题，此试卷共有 3 题\r\n\r\n点击确定进入此试卷！"}};
    for (const Case& c : cases) {
        auto w = Open(shell::kExamWindowTable);
        // Drops whatever was prompted earlier, so that the exact comparison below sees only the
        // messages of the two activations.
        prompt.messages.clear();
        session.paperViewCurrent = true;
        session.resumeLastReached = c.reached;
        session.resumeQuestion = c.resumeQuestion;
        const int pumped = pump.calls;
        EXPECT_TRUE(w->Activate());
        // The first activation resets resumeLastReached to 0, so this one must add no second
        // message.
        w->Activate();
        if (c.message.empty()) {
            EXPECT_TRUE(prompt.messages.empty()) << c.reached;
        } else {
            EXPECT_EQ(prompt.messages, std::vector<std::string>{c.message});
            EXPECT_GT(pump.calls, pumped);
            EXPECT_EQ(session.resumeLastReached, 0);
        }
        w->Unload();
    }
}

TEST_F(ExamWindowCommonTest, ActivationOrdersTheCurrentQuestionAndTheJumpByWindow) {
    // With the view out of date and a jump to 3 pending, the order shows: the review window
    // renders question 1 and discards the jump, while the exam window jumps to 3 and then renders
    // the current question, 3 again. A jump of 0 means none was asked for, and 4 exceeds the three
    // questions.
    struct Case {
        const char* name;
        const shell::ExamWindowTable& table;
        bool viewCurrent;
        int jump;
        std::vector<int> shown;
        int beyond;
        bool finished;
    } cases[] = {
        {"review: current first, which drops the jump",
         shell::kReviewWindowTable,
         false,
         3,
         {1},
         0,
         true},
        {"exam: jump first, then current", shell::kExamWindowTable, false, 3, {3, 3}, 0, true},
        {"review: jump", shell::kReviewWindowTable, true, 2, {2}, 0, true},
        {"exam: jump", shell::kExamWindowTable, true, 2, {2}, 0, true},
        {"review: beyond the paper", shell::kReviewWindowTable, true, 4, {}, 1, false},
        {"exam: beyond the paper", shell::kExamWindowTable, true, 4, {}, 1, false},
        {"nothing asked", shell::kReviewWindowTable, true, 0, {}, 0, true},
    };
    StartPaper();
    for (const Case& c : cases) {
        // Each case must start from question 1, because the previous one may have left the session
        // on 2 or 3.
        Show(1);
        shown.clear();
        beyond = 0;
        auto w = Open(c.table);
        session.paperViewCurrent = c.viewCurrent;
        session.jumpToQuestion = c.jump;
        EXPECT_EQ(w->Activate(), c.finished) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(beyond, c.beyond) << c.name;
        // The request is used up in every case, including when it was dropped or refused.
        EXPECT_EQ(session.jumpToQuestion, 0) << c.name;
        EXPECT_TRUE(session.paperViewCurrent) << c.name;
        if (!c.shown.empty()) {
            // Compares the text before the slash. After a jump to 3 the kind has 1 question and
            // the line must end in 3, the last number shown.
            EXPECT_EQ(w->state().status.substr(0, w->state().status.find('/')),
                      "题型:" + session.questionKind + "，共 " +
                          std::to_string(w->TestRows(session.questionKind)) +
                          " 题，当前总进度:第 " + std::to_string(c.shown.back()))
                << c.name;
        }
        // A refused request is answered once: the next activation does nothing.
        w->Activate();
        EXPECT_EQ(beyond, c.beyond) << c.name;
        w->Unload();
    }
}

TEST_F(ExamWindowCommonTest, AJumpWithoutAPaperWaitsForTheNextActivation) {
    auto w = Open(shell::kReviewWindowTable);
    session.jumpToQuestion = 2;
    EXPECT_FALSE(w->Activate());
    // Unlike a jump beyond the paper, which is cleared, this request stays pending because there
    // is no paper yet to judge it against.
    EXPECT_EQ(session.jumpToQuestion, 2);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ExamWindowCommonTest, MarkButtonsToggleTheStoredMark) {
    StartPaper();
    auto w = Open(shell::kReviewWindowTable);
    Show(2);
    w->ShowMarkOf("药学专业知识一", session.QuestionId(2));
    EXPECT_FALSE(w->state().marked);
    // "未标记" acts only while the clock runs.
    session.examClockOn = false;
    w->SmartNetXpButton4_Click();
    EXPECT_FALSE(w->state().marked);
    EXPECT_NE(Mark(2), "1");
    session.examClockOn = true;
    w->SmartNetXpButton4_Click();
    EXPECT_TRUE(w->state().marked);
    EXPECT_EQ(Mark(2), "1");
    // Reads the mark back from storage, so the label is confirmed by the stored value and not just
    // by the click.
    w->ShowMarkOf("药学专业知识一", session.QuestionId(2));
    EXPECT_TRUE(w->state().marked);
    // Sets the sheet's own mark by hand, so that the 0 expected after the click proves
    // buttred_Click clears it there as well as in the study data.
    ASSERT_TRUE(dbs.work.Execute("update 输入表 set 标记 = 1 where 题号 = 2").ok());
    w->buttred_Click();
    EXPECT_FALSE(w->state().marked);
    EXPECT_EQ(Mark(2), "0");
    EXPECT_EQ(Rows("select 标记 from 输入表 where 题号 = 2").front()[0].asInt(), 0);
    EXPECT_NE(Mark(1), "1");
}

TEST_F(ExamWindowCommonTest, MarkedButtonNeedsAPaperInTheReviewOnly) {
    StartPaper();
    Show(2);
    for (const auto* table : {&shell::kReviewWindowTable, &shell::kExamWindowTable}) {
        // Setting the mark needs a running clock in both passes.
        session.examClockOn = true;
        auto w = Open(*table);
        w->SmartNetXpButton4_Click();
        ASSERT_EQ(Mark(2), "1");
        const std::string key = session.paperKey;
        // The key is empty only during the click. The review window then refuses and keeps the
        // mark, while the exam window clears it regardless.
        session.paperKey.clear();
        w->buttred_Click();
        session.paperKey = key;
        const bool review = table == &shell::kReviewWindowTable;
        EXPECT_EQ(Mark(2), review ? "1" : "0");
        EXPECT_EQ(w->state().marked, review);
        // With the key back, the review button works again, so both passes end with the mark at 0
        // and the next one starts from the same state.
        if (review) w->buttred_Click();
        EXPECT_EQ(Mark(2), "0");
        w->Unload();
    }
}

TEST_F(ExamWindowCommonTest, DialogButtonsAndTheNoteNeedAPaper) {
    auto w = Open(shell::kReviewWindowTable);
    w->XPButton2_Click();
    w->SmartNetXpButton2_Click();
    // Candidate data and the calculator open without a paper, but a note belongs to a question and
    // is refused until one is shown.
    w->cmdstpz_Click();
    EXPECT_EQ(infos, 1);
    EXPECT_EQ(calculators, 1);
    EXPECT_TRUE(notes.empty());
    StartPaper();
    Show(3);
    w->cmdstpz_Click();
    EXPECT_EQ(notes, std::vector<int>{3});
    // Once unloaded, the handlers no longer reach their hooks, so the counts below stay as they
    // were.
    w->Unload();
    w->XPButton2_Click();
    w->cmdstpz_Click();
    EXPECT_EQ(infos, 1);
    EXPECT_EQ(notes.size(), 1u);
}

TEST_F(ExamWindowCommonTest, ClockLabelsCountOnlyWithARunningTest) {
    auto w = Open(shell::kReviewWindowTable);
    // No test: the clock neither counts nor writes the labels.
    session.examClockOn = true;
    // The clock flag alone is not enough: three ticks without a running test must leave the
    // opening labels untouched.
    for (int i = 0; i < 3; ++i) {
        clock.Advance(1000);
        root.examClock().tick();
    }
    EXPECT_EQ(w->state().used, "00：00：00");
    EXPECT_EQ(w->state().remaining, "00：00：00");
    StartPaper();
    session.timeLimitText = "30";
    for (int i = 0; i < 5; ++i) {
        clock.Advance(1000);
        root.examClock().tick();
    }
    EXPECT_EQ(w->state().used, "00小时00分05秒");
    EXPECT_NE(w->state().remaining, "00：00：00");
    // A stopped clock (the idle cut, the hand-in) leaves the labels as they were.
    session.examClockOn = false;
    const std::string used = w->state().used;
    clock.Advance(1000);
    root.examClock().tick();
    EXPECT_EQ(w->state().used, used);
}

TEST_F(ExamWindowCommonTest, RemainingTimeCountsDownFromTheWindowsStart) {
    StartPaper();
    session.timeLimitText = "30";
    auto w = Open(shell::kReviewWindowTable);
    // One tick after 61 seconds shows that the remaining time is computed from the clock and not
    // from the number of ticks: 30:00 less 1:01 is 28:59.
    clock.Advance(61'000);
    session.examClockOn = true;
    root.examClock().tick();
    EXPECT_EQ(w->state().remaining, "0小时28分59秒");
    // Moves the start to the present moment, so a tick with no time passed shows the full 30
    // minutes again.
    w->TestStarted();
    root.examClock().tick();
    EXPECT_EQ(w->state().remaining, "0小时30分00秒");
}

TEST_F(ExamWindowCommonTest, HandInAsksThenHandsInOnceAndCloses) {
    StartPaper();
    for (const auto* table : {&shell::kReviewWindowTable, &shell::kExamWindowTable}) {
        closes = 0;
        auto w = Open(*table);
        // Declining must leave the test running and the window open, whichever table is used.
        prompt.yesNoAnswers = {false};
        w->buttjj_Click();
        EXPECT_EQ(prompt.messages.back(), shell::kExamHandInQuestion);
        EXPECT_EQ(closes, 0);
        EXPECT_TRUE(session.TestRunning());
        w->Unload();
    }
    auto w = Open(shell::kReviewWindowTable);
    session.paperViewCurrent = true;
    // No answer is queued here and the hand-in goes through, so the prompt takes an empty queue as
    // yes.
    w->buttjj_Click();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(session.TestRunning());
    EXPECT_FALSE(session.paperViewCurrent);
    EXPECT_EQ(ScoreRows(), 1);
}

TEST_F(ExamWindowCommonTest, OneMinuteLimitHandsInOnceAndClosesTheWindow) {
    StartPaper();
    session.timeLimitText = "1";
    auto w = Open(shell::kReviewWindowTable);
    // The limit is one minute: after 59 ticks the test still runs, and the 60th hands it in and
    // unloads the window.
    for (int i = 0; i < 59; ++i) {
        clock.Advance(1000);
        root.examClock().tick();
    }
    EXPECT_TRUE(session.TestRunning());
    EXPECT_EQ(w->state().used, "00小时00分59秒");
    clock.Advance(1000);
    root.examClock().tick();
    EXPECT_FALSE(session.TestRunning());
    EXPECT_FALSE(session.reviewWindowOpen);
    EXPECT_FALSE(w->loaded());
    EXPECT_EQ(ScoreRows(), 1);
    // Neither later ticks nor the hand-in button may add a second score row once the limit has
    // ended the test.
    for (int i = 0; i < 5; ++i) {
        clock.Advance(1000);
        root.examClock().tick();
    }
    w->buttjj_Click();
    EXPECT_EQ(ScoreRows(), 1);
    EXPECT_EQ(closes, 0);
}

TEST_F(ExamWindowCommonTest, LimitReachedWhileTheHandInQuestionIsOpenHandsInOnce) {
    StartPaper();
    session.timeLimitText = "1";
    auto w = Open(shell::kExamWindowTable);
    // Runs inside the open question. The 60th of the 70 ticks hands in and unloads the window, so
    // the handler must check again after the yes and not rely on what held before it asked.
    prompt.whileAsking = [this] {
        for (int i = 0; i < 70; ++i) {
            clock.Advance(1000);
            root.examClock().tick();
        }
    };
    w->buttjj_Click();
    EXPECT_FALSE(session.TestRunning());
    EXPECT_FALSE(session.examWindowOpen);
    EXPECT_EQ(ScoreRows(), 1);
    // The window was closed by the clock; its own hand-in does not go on.
    EXPECT_EQ(closes, 0);
}

TEST_F(ExamWindowCommonTest, AHookLeftOutIsAWiringFault) {
    // Every hook but close is filled, so the exception can come only from that one; filling it
    // below makes construction succeed.
    shell::ExamWindowHooks hooks{.showQuestion = [](int) {},
                                 .jumpBeyond = [] {},
                                 .unloadNoticePopup = [] {},
                                 .candidateInfo = [] {},
                                 .calculator = [] {},
                                 .note = [](int) {},
                                 .close = {}};
    EXPECT_THROW(shell::ExamWindowCommon(ctx, pump, shell::kExamWindowTable, hooks),
                 std::logic_error);
    hooks.close = [] {};
    EXPECT_NO_THROW(shell::ExamWindowCommon(ctx, pump, shell::kExamWindowTable, hooks));
}

}  // namespace
}  // namespace tavlen::testing

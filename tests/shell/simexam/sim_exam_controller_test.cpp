// The simulated exam's controller: questions shown from the answer sheet, answers recorded
// only from the candidate's own actions, navigation and the question chooser, the menu's own
// start, the no-exam state and the ways back.
#include <gtest/gtest.h>

#include "shell/paper_tree/paper_tree_controller.h"
#include "shell/simexam/simexam_fixture.h"

namespace tavlen::testing {
namespace {

using shell::OptionRow;

TEST_F(SimExamTest, ShowsTheRunningQuestionWithItsControls) {
    StartMixedPaper();
    auto w = Show();
    EXPECT_EQ(calls, std::vector<std::string>{"unload frmTip"});
    EXPECT_TRUE(session.examWindowOpen);
    EXPECT_NE(PaneText(0).find("单选题干"), std::string::npos);
    EXPECT_NE(PaneText(2).find("乙"), std::string::npos);
    const auto& rows = w->state().controls.rows;
    EXPECT_TRUE(rows[0].optionVisible);
    EXPECT_FALSE(rows[0].checkVisible);
    EXPECT_EQ(w->commonState().status, "题型:单项选择题，共 1 题，当前总进度:第 1/4 题");
    EXPECT_EQ(w->commonState().subject, "药学专业知识一");
    EXPECT_EQ(w->state().referenceCaption, shell::kReferenceCaption);
    EXPECT_FALSE(w->state().menuVisible);  // a test runs
    EXPECT_EQ(session.AnswerBlock(1).find("<font color="), 0u);
    EXPECT_EQ(check.checked.front(), 1);
}

TEST_F(SimExamTest, EachKindIsAnsweredWithItsOwnControls) {
    StartMixedPaper();
    auto w = Show();
    w->Option_Click(2);
    EXPECT_EQ(Sheet(1), "B");

    w->xyt();
    ASSERT_EQ(session.questionNumberText, "2");
    const auto& rows = w->state().controls.rows;
    for (const OptionRow& r : rows) EXPECT_TRUE(r.checkVisible && !r.optionVisible);
    w->Check_Click(1, true);
    w->Check_Click(3, true);
    w->Check_Click(5, true);
    EXPECT_EQ(Sheet(2), "ACE");
    w->Check_Click(3, false);
    EXPECT_EQ(Sheet(2), "AE");
    EXPECT_EQ(StudyAnswer(multiple), "AE");

    w->xyt();
    EXPECT_EQ(PaneText(1), "正确");
    EXPECT_EQ(PaneText(2), "错误");
    EXPECT_TRUE(rows[0].optionVisible && rows[1].optionVisible && !rows[2].optionVisible);
    w->Option_Click(1);
    EXPECT_EQ(StudyAnswer(judge), Sheet(3));
    EXPECT_FALSE(Sheet(3).empty());

    w->xyt();
    EXPECT_TRUE(w->state().controls.typedVisible);
    EXPECT_EQ(w->state().controls.caption, shell::kTypedCaption);
    EXPECT_FALSE(w->state().controls.rows[0].paneVisible);  // A holds the reference answer
    w->txtsr_Change("答");
    w->txtsr_Change("答案");
    EXPECT_EQ(Sheet(4), "答案");
    EXPECT_EQ(StudyAnswer(typed), "答案");
}

// Every place that sets the controls from a stored answer: next, previous, the chooser's
// jump, the activation and the menu start record nothing.
TEST_F(SimExamTest, SettingTheControlsFromAStoredAnswerRecordsNothing) {
    StartMixedPaper();
    auto w = Show();
    w->Option_Click(2);
    w->xyt();
    w->Check_Click(1, true);
    w->Check_Click(4, true);
    w->xyt();
    w->xyt();
    w->txtsr_Change("写下的");
    const auto tracks = TrackRows();
    const std::string sheet[] = {Sheet(1), Sheet(2), Sheet(3), Sheet(4)};

    w->SmartNetXpButton11_Click();
    w->SmartNetXpButton11_Click();
    EXPECT_EQ(shell::TickedLetters(w->state().controls), "AD");
    EXPECT_TRUE(w->checksArmed());
    w->SmartNetXpButton11_Click();
    EXPECT_TRUE(w->state().controls.rows[1].optionSelected);
    EXPECT_EQ(w->examAnswer(), "B");
    w->Form_Activate();
    chooserAnswer = 4;
    w->SmartNetXpButton3_Click();
    ASSERT_EQ(session.questionNumberText, "4");
    // The typed box shows the typed answer again: a keystroke does not start from empty.
    EXPECT_EQ(w->state().controls.typedText, "写下的");

    EXPECT_EQ(TrackRows(), tracks);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(Sheet(n), sheet[n - 1]) << n;
}

TEST_F(SimExamTest, TheControlsShowTheAnswerSheetNotAnOlderStudyAnswer) {
    StartMixedPaper();
    ASSERT_TRUE(papers::SetQuestionStudyField(ctx, "药学专业知识一", std::to_string(single),
                                              papers::StudyField::ksda, "C")
                    .ok());
    paperAnswer = session.paperKey;
    auto w = Show();
    w->Command1_Click(0);  // the menu's start: every answer empty
    ASSERT_EQ(session.questionNumberText, "1");
    EXPECT_EQ(Sheet(1), "");
    for (const OptionRow& r : w->state().controls.rows) EXPECT_FALSE(r.optionSelected);
    // So clicking C records it.
    w->Option_Click(3);
    EXPECT_EQ(Sheet(1), "C");
}

TEST_F(SimExamTest, NextOnTheLastQuestionOpensTheChooser) {
    StartMixedPaper();
    auto w = Show();
    for (int i = 0; i < 3; ++i) w->xyt();
    ASSERT_EQ(session.questionNumberText, "4");
    w->xyt();  // nothing chosen
    EXPECT_EQ(calls.back(), "frmbj");
    EXPECT_EQ(session.questionNumberText, "4");
    chooserAnswer = 2;
    w->xyt();
    EXPECT_EQ(session.questionNumberText, "2");
    EXPECT_EQ(session.jumpToQuestion, 0);
}

// The exam clock reaches the limit while frmbj is open: the window is unloaded and the test
// handed in under the chooser; when the chooser returns, nothing is shown or handed in again.
TEST_F(SimExamTest, TheTimeLimitUnderTheChooserHandsInOnceAndShowsNothingAfter) {
    StartMixedPaper();
    session.timeLimitText = "1";
    auto w = Show();
    chooserAnswer = 2;
    whileChooserOpen = [&] {
        for (int i = 0; i < 60; ++i) root.examClock().tick();
        w->Form_Unload();  // what the window's unload at the limit does
        EXPECT_FALSE(session.TestRunning());
    };
    const auto checks = check.checked.size();
    w->SmartNetXpButton3_Click();
    EXPECT_EQ(check.checked.size(), checks);  // no question shown after the unload
    EXPECT_EQ(Count("SELECT count(*) FROM 成绩表"), 1);
    EXPECT_FALSE(session.examWindowOpen);
    prompt.yesNoAnswers = {true};
    w->common().buttjj_Click();
    EXPECT_EQ(Count("SELECT count(*) FROM 成绩表"), 1);
}

TEST_F(SimExamTest, AJumpBeyondTheSheetOpensTheChooserOnce) {
    StartMixedPaper();
    auto w = Show();
    calls.clear();
    session.jumpToQuestion = 9;
    w->Form_Activate();
    EXPECT_EQ(calls, std::vector<std::string>{"frmbj"});
    EXPECT_EQ(session.jumpToQuestion, 0);
    EXPECT_EQ(session.questionNumberText, "1");
}

TEST_F(SimExamTest, AJumpWaitsWhileNoPaperIsChosen) {
    auto w = Show();
    session.jumpToQuestion = 2;
    w->Form_Activate();
    EXPECT_EQ(session.jumpToQuestion, 2);
    EXPECT_TRUE(w->state().menuVisible);
    EXPECT_FALSE(w->state().nextEnabled);
}

TEST_F(SimExamTest, MenuStartBeginsAnExamWithEmptyAnswers) {
    Add(Question("单项选择题", "单选题干", "B"));
    Add(Question("判断题", "判断题干", "F", {}));
    const std::string paper = papers::Zjsj2(ctx, "K_药学专业知识一_章节练习_第一章_1");
    ASSERT_TRUE(
        papers::SetQuestionStudyField(ctx, "药学专业知识一", "1", papers::StudyField::ksda, "A")
            .ok());
    auto w = Show();
    EXPECT_TRUE(w->state().menuVisible);

    paperAnswer = "";  // cancelled: nothing changes
    session.paperKey = "别的卷";
    w->Command1_Click(0);
    EXPECT_EQ(session.paperKey, "别的卷");
    EXPECT_FALSE(session.TestRunning());

    paperAnswer = paper;
    clock.Advance(90000);
    w->Command1_Click(0);
    EXPECT_EQ(session.paperKey, paper);
    EXPECT_TRUE(session.TestRunning());
    EXPECT_TRUE(session.examClockOn);
    EXPECT_EQ(session.strip.status, "测试正在进行中......");
    EXPECT_EQ(Count("SELECT count(*) FROM 输入表 WHERE 正确项 = '' AND 用户名 = 'test'"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM 输入表 WHERE 标识 IN ('1', '2')"), 2);
    EXPECT_EQ(session.QuestionKind(2), "判断题");
    EXPECT_EQ(session.testQuestionCount, 2);
    EXPECT_EQ(session.recentPaperKey, paper);
    EXPECT_EQ(session.questionNumberText, "1");
    EXPECT_TRUE(w->state().nextEnabled && w->state().handInEnabled);
    EXPECT_EQ(w->commonState().subject, "药学专业知识一");
    EXPECT_FALSE(w->state().menuVisible);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "notice on"), calls.end());
}

// The menu start takes a paper from any chooser: one with a compound question is refused as
// the launchers refuse it.
TEST_F(SimExamTest, MenuStartRefusesACompoundPaper) {
    StartMixedPaper();
    const std::string running = session.paperKey;
    Add(FolderTest::Question("药学专业知识一", "章节练习", "第二章", "A3型题", 2));
    paperAnswer = papers::Zjsj2(ctx, "K_药学专业知识一_章节练习_第二章_2");
    ASSERT_NE(paperAnswer, running);
    auto w = Show();
    w->Command1_Click(0);
    EXPECT_EQ(prompt.messages.back(), shell::kCompoundNotSupported);
    EXPECT_EQ(session.paperKey, running);
    EXPECT_EQ(Count("SELECT count(*) FROM 输入表"), 4);
}

TEST_F(SimExamTest, NoExamStateAfterAPracticeHandIn) {
    StartMixedPaper();
    auto w = Show();
    session.examWindowNoExam = true;  // the practice hand-in while the window was hidden
    session.strip.startEnabled = true;
    w->Form_Activate();
    EXPECT_EQ(w->commonState().subject, shell::kNoExamSubject);
    EXPECT_FALSE(w->state().nextEnabled || w->state().previousEnabled || w->state().chooseEnabled);
    EXPECT_FALSE(w->state().markEnabled || w->state().referenceEnabled || w->state().handInEnabled);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(panes[i].url(), "about:blank") << i;
    // No answer can reach a question no longer shown.
    const auto tracks = TrackRows();
    w->Option_Click(1);
    w->txtsr_Change("x");
    EXPECT_EQ(TrackRows(), tracks);
}

TEST_F(SimExamTest, ReferenceHoverAndAutomaticCaption) {
    StartMixedPaper();
    options.SetAutoShow(true);
    auto w = Show();
    EXPECT_EQ(w->state().referenceCaption, "B");
    w->xyt();
    w->xyt();
    EXPECT_EQ(w->state().referenceCaption, "A");  // T shows as A
    w->XPbutton1_Hover();
    EXPECT_EQ(w->state().referenceCaption, "参考答案：A");
    EXPECT_EQ(calls.back(), "frmdajs3");
    w->xyt();
    EXPECT_EQ(w->state().referenceCaption, shell::kExplanationCaption);  // no key
}

TEST_F(SimExamTest, WaysBack) {
    StartMixedPaper();
    ASSERT_TRUE(common::IniWrite(ctx.IniPath(), "xhqset", "jpkjj", "1").ok());
    auto w = Show();
    w->xyt();
    w->Command1_Click(4);  // "返回题库测试": hidden, still loaded
    EXPECT_EQ(calls.back(), "hide");
    EXPECT_TRUE(session.examWindowOpen);
    EXPECT_EQ(session.mainQuestionNumber, 2);
    session.keypadOption = false;
    w->XPbutton3_Click();  // "返回"
    EXPECT_EQ(calls.back(), "close");
    EXPECT_TRUE(session.keypadOption);
    EXPECT_FALSE(session.paperViewCurrent);
    w->Form_Unload();
    EXPECT_FALSE(session.examWindowOpen);
}

TEST_F(SimExamTest, MenuEntries) {
    StartMixedPaper();
    auto w = Show();
    w->SurfaceMouseMove(true);
    EXPECT_TRUE(w->state().menuVisible);
    w->Command1_Click(1);
    EXPECT_TRUE(options.autoShow);
    EXPECT_FALSE(w->state().menuVisible);
    w->Command1_Click(2);
    EXPECT_TRUE(options.manualShow && !options.autoShow);
    w->Command1_Click(5);
    EXPECT_EQ(calls.back(), "frmxjrd1");
    session.paperViewCurrent = true;
    w->Command1_Click(3);
    EXPECT_EQ(calls.back(), "Frmzhzt");
    EXPECT_TRUE(session.paperViewCurrent);  // the activation after it showed the question again
    w->SurfaceMouseMove(false);
    EXPECT_FALSE(w->state().menuVisible);
}

}  // namespace
}  // namespace tavlen::testing

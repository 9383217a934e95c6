// The paper tree's keys and the mode dispatch of a tree click.
#include <gtest/gtest.h>

#include "common/settings/ini_file.h"
#include "papers/classified_paper.h"
#include "shell/base/not_available.h"
#include "shell/shell_fixture.h"

namespace tavlen::testing {
namespace {

using papers::StudyMode;

// Reads the built tree back as flat lists of keys in node order, so a test can check both the
// structure and the counters inside the keys.
class PaperTreeTest : public ShellTest {
  protected:
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        for (const auto& n : treeCtl.tree().nodes().nodes()) keys.push_back(n.key);
        return keys;
    }
    // An unknown parent gives an empty list, just as a node without children does, so the parent's
    // key has to be exact.
    std::vector<std::string> ChildrenOf(const std::string& parent) {
        std::vector<std::string> keys;
        for (const auto& n : treeCtl.tree().nodes().nodes())
            if (n.parentKey == parent) keys.push_back(n.key);
        return keys;
    }
    // A failed assertion here leaves only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void SetDefaultSubject(const std::string& subject) {
        ASSERT_TRUE(common::IniWrite(folder.iniPath(), "xhqset", "mrkm", subject).ok());
    }
};

// Categories and chapters have separate counters that run on from one subject to the next. 甲科
// takes category 0 and chapter 0. 乙科 then has the categories 押题试卷 1, 模拟 2 and 章节练习 3, and the
// chapters 押一 1, 模一 2, 第一章 3 and 第二章 4. The hidden category uses up its numbers too, which is why
// the visible keys begin at 2.
TEST_F(PaperTreeTest, CountersRunOverTheWholeTreeAndSkipPredictedCategories) {
    AddQuestion(Question("乙科", "章节练习", "第一章", "单项选择题", 1));
    AddQuestion(Question("乙科", "章节练习", "第二章", "单项选择题", 2));
    AddQuestion(Question("乙科", "押题试卷", "押一", "单项选择题", 3));
    AddQuestion(Question("乙科", "模拟", "模一", "单项选择题", 4));
    AddQuestion(Question("甲科", "章节练习", "第九章", "单项选择题", 1));
    AddQuestion(Question("丙科", "章节练习", "丙一", "单项选择题", 1));
    ASSERT_TRUE(dbs.work
                    .Execute("INSERT INTO 试卷表 (试卷名称, 试卷类别) VALUES "
                             "('乙科综合1', '综合试卷'), ('乙科综合1', '综合试卷'), "
                             "('甲科综合', '综合试卷'), ('乙科(星级)', '星级试卷')")
                    .ok());
    predicted.chapters.clear();
    for (int i = 0; i < 25; ++i) predicted.chapters.push_back("押" + std::to_string(i));

    // mrkm empty: every subject but the first item of the subject list, in descending order.
    ASSERT_NO_FATAL_FAILURE(SetDefaultSubject(""));
    // 丙科 comes first and drops out, which leaves two subjects. That count is the s in the root
    // numbers below: the fixed roots run from Root2, the last is Root8, and Root7 between them is
    // the predicted one.
    session.subjects = {"丙科", "乙科", "甲科"};
    treeCtl.LoadTreeview2();
    const auto& tree = treeCtl.tree();
    ASSERT_EQ(tree.subjectCount(), 2);
    EXPECT_EQ(tree.nodes().Find("Root0")->text, "甲科");
    EXPECT_EQ(tree.nodes().Find("Root1")->text, "乙科");
    EXPECT_EQ(ChildrenOf("Root0"), std::vector<std::string>{"Root_章节练习0"});
    EXPECT_EQ(ChildrenOf("Root_章节练习0"), std::vector<std::string>{"K_甲科_章节练习_第九章_0"});
    // 乙科: categories 押题试卷 (not shown, its chapter still counted), 模拟, 章节练习.
    std::vector<std::string> second = ChildrenOf("Root1");
    EXPECT_EQ(second, (std::vector<std::string>{"Root_模拟2", "Root_章节练习3"}));
    EXPECT_EQ(ChildrenOf("Root_模拟2"), std::vector<std::string>{"K_乙科_模拟_模一_2"});
    EXPECT_EQ(ChildrenOf("Root_章节练习3"),
              (std::vector<std::string>{"K_乙科_章节练习_第一章_3", "K_乙科_章节练习_第二章_4"}));
    // Fixed roots after the subjects: s + k, k = 0..4 and 6; the predicted root s + 5.
    EXPECT_EQ(tree.nodes().Find("Root2")->text, "综合试卷");
    EXPECT_EQ(tree.nodes().Find("Root8")->text, "细分试卷");
    EXPECT_EQ(tree.nodes().Find("Root7")->text, "押题试卷");
    // Stored papers are those whose name holds the subject given: every one without a subject,
    // a name listed twice once.
    EXPECT_EQ(ChildrenOf("Root2"), (std::vector<std::string>{"H_乙科综合1", "H_甲科综合"}));
    // 21 of the 25 predicted chapters; the counter stood at 5 and is increased before each.
    const auto predictedKeys = ChildrenOf("Root7");
    // The number goes up before each key is made, so 押0 gets 6 and 押20 gets 26. With no subject
    // chosen the subject part of the key is empty, hence the two underscores.
    ASSERT_EQ(predictedKeys.size(), 21u);
    EXPECT_EQ(predictedKeys.front(), "K__押题试卷_押0_6");
    EXPECT_EQ(predictedKeys.back(), "K__押题试卷_押20_26");

    // A chosen subject: that subject only, its stored papers once each, saved as the default.
    state.subjectText = "乙科";
    // The empty name ends the list: 押二 behind it gets no node.
    predicted.chapters = {"押一", "", "押二"};
    treeCtl.xskmF();
    EXPECT_EQ(common::IniRead(folder.iniPath(), "xhqset", "mrkm"), "乙科");
    EXPECT_EQ(panel.subject, "乙科");
    EXPECT_EQ(treeCtl.tree().nodes().Find("Root0")->text, "乙科");
    EXPECT_EQ(ChildrenOf("Root1"), std::vector<std::string>{"H_乙科综合1"});
    EXPECT_EQ(ChildrenOf("Root3"), std::vector<std::string>{"H_乙科(星级)"});
    // With one subject the predicted root is 1 + 5. The four chapters of 乙科 took the numbers 0 to
    // 3, so the counter stood at 4 and 押一 gets 5.
    EXPECT_EQ(ChildrenOf("Root6"), std::vector<std::string>{"K_乙科_押题试卷_押一_5"});

    // No subject: an empty tree.
    state.subjectText.clear();
    treeCtl.xskmF();
    EXPECT_TRUE(treeCtl.tree().nodes().empty());
}

TEST_F(PaperTreeTest, NoPredictedRootWithoutServerList) {
    AddQuestion(Question("乙科", "章节练习", "第一章"));
    ASSERT_NO_FATAL_FAILURE(SetDefaultSubject("乙科"));
    predicted.chapters.clear();
    treeCtl.LoadTreeview2();
    // The texts of all nodes are searched, because looking for one root number would not notice
    // the root under another.
    for (const auto& n : treeCtl.tree().nodes().nodes()) EXPECT_NE(n.text, "押题试卷");
}

// Adds a started server and a tree with one subject, where 第一章 is a choice-only chapter of two
// questions and 第二章 holds a compound A3 question. The tests click on a key and check which mode
// the chooser's answer leads to.
class TreeDispatchTest : public PaperTreeTest {
  protected:
    void SetUp() override {
        StartServer("2026-03-01 09:00:00");
        AddQuestion(Question("乙科", "章节练习", "第一章"));
        AddQuestion(Question("乙科", "章节练习", "第一章"));
        AddQuestion(Question("乙科", "章节练习", "第二章", "A3型题", 2));
        ASSERT_NO_FATAL_FAILURE(SetDefaultSubject("乙科"));
        session.subjects = {"乙科"};
        treeCtl.LoadTreeview2();
        // Chapter keys end in a number given while the tree is built, so they are looked up after
        // the build and not written out. After a rebuild they have to be looked up again.
        chapter1 = TreeKeyOf("第一章");
        chapter2 = TreeKeyOf("第二章");
    }
    std::string chapter1, chapter2;
};

TEST_F(TreeDispatchTest, BankTestComposesTheChapterAndStartsIt) {
    chooser.answers = {StudyMode::BankTest};
    treeCtl.trv_Click(chapter1);
    // The paper's key is the tree key without its leading K_ and with the paper kind added at the
    // end; the name leaves out the counter as well.
    EXPECT_EQ(session.paperKey, "乙科_章节练习_第一章_0_分类试卷");
    EXPECT_EQ(session.paperName, "乙科_章节练习_第一章");
    EXPECT_TRUE(session.TestRunning());
    EXPECT_TRUE(session.testPanelActive);
    // The chosen mode is used up by the start, so it cannot affect the next click.
    EXPECT_EQ(session.studyMode, StudyMode::None);
    EXPECT_EQ(views.shown, std::vector<int>{1});
    EXPECT_TRUE(windows.opened.empty());
}

TEST_F(TreeDispatchTest, ClosedChooserAndRootKeysStartNothing) {
    // No answer is queued, which stands for a chooser closed without a choice. The count stays at
    // 1 afterwards because a subject root and an empty key never reach the chooser.
    treeCtl.trv_Click(chapter1);  // closed with its close box
    EXPECT_EQ(chooser.shown, 1);
    treeCtl.trv_Click("Root0");
    treeCtl.trv_Click("");
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_TRUE(session.paperKey.empty());
    EXPECT_FALSE(session.TestRunning());
}

TEST_F(TreeDispatchTest, SimulatedExamOfACompoundPaperOpensTheReview) {
    chooser.answers = {StudyMode::SimulatedExam};
    treeCtl.trv_Click(chapter2);
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_EQ(prompt.messages.front(), shell::kCompoundNotSupported);
    // The compound paper is not simply refused: after the message the test starts and the review
    // window opens in place of the simulated exam. The tip window is unloaded first in both cases.
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"unload frmTip", "FrmfzA3"}));
    EXPECT_TRUE(session.TestRunning());

    // A choice-only paper goes to the simulated exam, with the keypad box unticked.
    session.keypadOption = true;
    chooser.answers = {StudyMode::SimulatedExam};
    windows.opened.clear();
    treeCtl.trv_Click(chapter1);
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"unload frmTip", "Frmfz"}));
    EXPECT_FALSE(session.keypadOption);
}

TEST_F(TreeDispatchTest, PracticeEndsTheMainTestAndOpensThePracticeWindow) {
    // The answers are used in order: the first click starts a bank test, and the second has to end
    // it before the practice window opens.
    chooser.answers = {StudyMode::BankTest, StudyMode::BankPractice};
    treeCtl.trv_Click(chapter1);
    ASSERT_TRUE(session.TestRunning());
    session.keypadOption = true;
    treeCtl.trv_Click(chapter1);
    EXPECT_FALSE(session.TestRunning());
    EXPECT_FALSE(session.examClockOn);
    EXPECT_FALSE(session.strip.handInEnabled);
    EXPECT_FALSE(session.keypadOption);
    EXPECT_EQ(windows.opened, std::vector<std::string>{"frmTkLx"});
}

// Each of these modes needs a window of its own, unlike the bank test. No test may be left running
// when that window is missing, and the messages are cleared on each pass so that exactly one is
// expected per mode.
TEST_F(TreeDispatchTest, AWindowNotYetBuiltSaysSoAndStartsNothing) {
    windows.available = false;
    for (StudyMode m :
         {StudyMode::BankPractice, StudyMode::SimulatedExam, StudyMode::AdvancedReview}) {
        prompt.messages.clear();
        chooser.answers = {m};
        treeCtl.trv_Click(chapter1);
        EXPECT_EQ(prompt.messages, std::vector<std::string>{shell::kNotAvailableYet});
        EXPECT_FALSE(session.TestRunning());
        EXPECT_TRUE(windows.opened.empty());
    }
}

TEST_F(TreeDispatchTest, StoredPaperRootsAskThenComposeAndStart) {
    // The stored-paper roots follow the subjects, so the subject count is the number of the first
    // one, 综合试卷.
    const std::string root = "Root" + std::to_string(treeCtl.tree().subjectCount());
    prompt.yesNoAnswers = {false};
    treeCtl.trv_Click(root);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"是否生成乙科综合试卷？"});
    EXPECT_TRUE(composers.composed.empty());

    // Yes: the composer's paper starts at once, without the mode chooser.
    const std::string key = papers::Zjsj2(ctx, chapter1);
    ASSERT_FALSE(key.empty());
    // The fake composer hands back this key, so it has to belong to a paper that really exists, or
    // there would be nothing to start.
    composers.makes = key;
    treeCtl.trv_Click(root);
    EXPECT_EQ(composers.composed, std::vector<std::string>{"综合试卷"});
    EXPECT_EQ(session.paperKey, key);
    EXPECT_TRUE(session.TestRunning());
    EXPECT_EQ(chooser.shown, 0);
}

TEST_F(TreeDispatchTest, PredictedChapterDownloadsWhenCountsDifferOrAreZero) {
    predicted.chapters = {"押一"};
    state.subjectText = "乙科";
    treeCtl.xskmF();
    const std::string key = TreeKeyOf("押一");
    // An empty key starts nothing, so without this check a missing node would look like a declined
    // download.
    ASSERT_FALSE(key.empty());
    predicted.count = 0;  // no local question and none on the server: still offered
    prompt.yesNoAnswers = {false, true};
    treeCtl.trv_Click(key);
    EXPECT_TRUE(predicted.downloads.empty());
    // The same click with the second answer, yes, downloads the chapter. The test frame must then
    // be usable again and the progress display gone, and the chooser is not shown.
    treeCtl.trv_Click(key);
    EXPECT_EQ(predicted.downloads, std::vector<std::string>{"押一"});
    EXPECT_TRUE(state.testFrameEnabled);
    EXPECT_FALSE(state.progressVisible);
    EXPECT_EQ(chooser.shown, 0);

    // Equal non-zero counts: the chapter opens like any other.
    AddQuestion(Question("乙科", "押题试卷", "押一"));
    // One local question against one on the server: the counts agree and are not zero, so no
    // download is offered.
    predicted.count = 1;
    treeCtl.trv_Click(TreeKeyOf("押一"));
    EXPECT_EQ(chooser.shown, 1);
}

}  // namespace
}  // namespace tavlen::testing

// The wrong-question redo dialog and the practice-state chooser on a small bank: subjects and
// categories, the two refusals, the redo paper started in the main window, the answers cleared
// on request, and a practice state chosen or left empty.
#include "shell/choosers/redo_chooser_controller.h"

#include <gtest/gtest.h>

#include "papers/study_records.h"
#include "shell/choosers/practice_state_chooser_controller.h"
#include "shell/main_window/panel_composers.h"
#include "shell/shell_fixture.h"

namespace tavlen::testing {
namespace {

// The subject is part of the key but the ticked categories are not, so tests with different ticks
// share it.
constexpr const char* kRedoKey = "错题试卷_(错题试卷)法规0";

// Questions 1 and 3 are wrong for card01; 2 has no record and 4 only one for another card, so a
// redo paper can hold 1 and 3 at most.
class RedoChooserTest : public ShellTest {
  protected:
    void SetUp() override {
        StartServer("2026-03-01 09:00:00");
        AddQuestion(Question("法规", "章节练习", "第一章"));  // 1: wrong once
        AddQuestion(Question("法规", "章节练习", "第一章"));  // 2: never wrong
        AddQuestion(Question("法规", "历年真题", "第二章"));  // 3: wrong twice
        AddQuestion(Question("税法", "章节练习", "第一章"));  // 4
        ASSERT_NO_FATAL_FAILURE(Record("1", 1, "A"));
        // Wrong twice but with no saved answer: the count in cc puts a question on the redo paper,
        // not ksda.
        ASSERT_NO_FATAL_FAILURE(Record("3", 2, ""));
        ASSERT_NO_FATAL_FAILURE(
            Record("1", 5, "", "card02"));  // another card's record never counts
        ASSERT_NO_FATAL_FAILURE(Record("4", 3, "", "card02"));
    }
    // Writes the study row directly. cc is the count of wrong answers and ksda the saved answer;
    // the default card01 is the candidate whose redo papers are composed here.
    void Record(const std::string& bs, int cc, const std::string& answer,
                const std::string& card = "card01") {
        ASSERT_TRUE(dbs.work
                        .Execute("INSERT INTO xjjhb (bs, km, kh, cc, ksda) VALUES (?, '法规', ?, "
                                 "?, ?)",
                                 {bs, card, cc, answer})
                        .ok());
    }
    // The answer sheet's state of question n: the saved answer, or "未做" once cleared.
    std::string SheetState(int n) {
        auto v = dbs.work.QueryValue("SELECT 正确项 FROM 输入表 WHERE 题号 = ?", {n}).value();
        return v ? v->asText() : "<none>";
    }
    // A trailing + or - lets text and tick be compared in one list.
    std::vector<std::string> Categories() {
        std::vector<std::string> out;
        for (const auto& c : frm.state().categories) out.push_back(c.text + (c.ticked ? "+" : "-"));
        return out;
    }

    shell::Frmctcz frm{ctx, panel, treeCtl};
};

TEST_F(RedoChooserTest, LoadChoosesTheMainSubjectAndTicksEveryCategory) {
    frm.Form_Load("法规");
    EXPECT_EQ(frm.state().subjects, (std::vector<std::string>{"法规", "税法"}));
    EXPECT_EQ(frm.state().subject, 0);
    EXPECT_EQ(Categories(), (std::vector<std::string>{"历年真题+", "章节练习+"}));
    EXPECT_FALSE(frm.state().clearAnswers);
    EXPECT_TRUE(frm.state().openEnabled);

    // Choosing a subject rebuilds the categories: 税法 has only 章节练习.
    frm.Combokm_Click(1);
    EXPECT_EQ(Categories(), (std::vector<std::string>{"章节练习+"}));
    // With two subjects, 2 is the first index past the end, and it lies past the single category
    // of 税法 as well. Both handlers must ignore it.
    for (int outside : {-1, 2}) {
        frm.Combokm_Click(outside);
        EXPECT_EQ(frm.state().subject, 1);
        frm.Listlb_ItemCheck(outside, false);
        EXPECT_EQ(Categories(), (std::vector<std::string>{"章节练习+"}));
    }

    // A main subject that is not in the bank chooses nothing.
    frm.Form_Load("");
    EXPECT_EQ(frm.state().subject, -1);
    EXPECT_TRUE(frm.state().categories.empty());
}

TEST_F(RedoChooserTest, NoSubjectOrNoTickedCategoryIsRefusedAndNothingIsComposed) {
    // An empty main subject leaves the choice at -1, the state in which Command1_Click refuses.
    frm.Form_Load("");
    EXPECT_FALSE(frm.Command1_Click());
    EXPECT_EQ(prompt.messages.back(), shell::kRedoNoSubject);

    frm.Form_Load("法规");
    frm.Listlb_ItemCheck(0, false);
    frm.Listlb_ItemCheck(1, false);
    EXPECT_FALSE(frm.Command1_Click());
    EXPECT_EQ(prompt.messages.back(), shell::kRedoNoCategory);
    // The refusal comes before any write: 测试表 has no row, the session has no paper, and the open
    // button stays enabled for another try.
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表"), 0);
    EXPECT_TRUE(frm.state().openEnabled);
    EXPECT_TRUE(session.paperKey.empty());
}

TEST_F(RedoChooserTest, TheRedoPaperOfTheTickedCategoriesBecomesTheRunningTest) {
    // The main window starts on another subject, so the change to 法规 below must come from the
    // started paper.
    state.subjectText = "税法";
    frm.Form_Load("法规");
    frm.Listlb_ItemCheck(0, false);  // 历年真题 left out
    EXPECT_TRUE(frm.Command1_Click());
    // Question 3 is wrong too but belongs to 历年真题, which is unticked; that leaves 1.
    EXPECT_EQ(PaperIds(kRedoKey), std::vector<std::string>{"1"});
    EXPECT_EQ(session.paperKey, kRedoKey);
    EXPECT_TRUE(session.TestRunning());
    EXPECT_EQ(session.questionSubject, "法规");
    // The main window shows the subject's tree.
    EXPECT_EQ(state.subjectText, "法规");
    EXPECT_EQ(panel.subject, "法规");
    EXPECT_FALSE(treeCtl.tree().nodes().nodes().empty());
    // The saved answer stays without Check1.
    EXPECT_EQ(SheetState(1), "A");
    EXPECT_EQ(session.jumpToQuestion, 0);
}

TEST_F(RedoChooserTest, Check1ClearsTheCandidatesAnswersOfTheStartedPaper) {
    frm.Form_Load("法规");
    // The tick comes after the load, which starts with clearAnswers off.
    frm.Check1_Click(true);
    EXPECT_TRUE(frm.Command1_Click());
    EXPECT_EQ(PaperIds(kRedoKey), (std::vector<std::string>{"1", "3"}));
    EXPECT_TRUE(session.TestRunning());
    EXPECT_EQ(SheetState(1), "未做");
    EXPECT_EQ(session.jumpToQuestion, 1);  // question 1 is shown again on activation
}

TEST_F(RedoChooserTest, CategoriesWithoutWrongAnswersLeaveTheDialogOpen) {
    // This fifth question has no study record. With indexes 0 and 2 unticked its category alone
    // stays, so a ticked category can still yield no questions.
    AddQuestion(Question("法规", "模拟试卷", "第三章"));
    frm.Form_Load("法规");
    ASSERT_EQ(Categories(), (std::vector<std::string>{"历年真题+", "模拟试卷+", "章节练习+"}));
    frm.Listlb_ItemCheck(0, false);
    frm.Listlb_ItemCheck(2, false);
    EXPECT_FALSE(frm.Command1_Click());
    EXPECT_EQ(prompt.messages.back(), "当前选择的科目（法规）所选类别下没有做错的试题！");
    EXPECT_TRUE(frm.state().openEnabled);
    EXPECT_FALSE(session.TestRunning());
    EXPECT_TRUE(session.paperKey.empty());
}

class PracticeStateChooserTest : public ShellTest {
  protected:
    // The two questions differ only in the mark on question 2, so a paper of marked questions must
    // hold that one alone.
    void SetUp() override {
        AddQuestion(Question("法规", "章节练习", "第一章"));
        AddQuestion(Question("法规", "章节练习", "第一章"));
        ASSERT_TRUE(dbs.work
                        .Execute("INSERT INTO xjjhb (bs, km, kh, biaoji) VALUES ('2', '法规', "
                                 "'card01', '1')")
                        .ok());
        panel.practiceState = "尚未掌握";  // as the main window's load selects it
        panel.category = "章节练习";
    }
    shell::Frmxfsj frm{panel, "V2.91"};
    shell::PanelComposers panelComposers{ctx, panel, bank.codec()};
};

TEST_F(PracticeStateChooserTest, AButtonChoosesItsStateAndTheCloseBoxNone) {
    // The load throws away the state selected before, so closing without a button leaves an empty
    // state.
    frm.Form_Load();
    EXPECT_EQ(frm.caption(), "Tavlen系统V2.91");
    EXPECT_EQ(panel.practiceState, "");
    const std::vector<std::string> states = {"已经掌握", "尚未掌握", "重点掌握",
                                             "从未做过", "已经标记", "已经批注"};
    // The reload empties the state left by the button before, so each text must come from its own
    // click.
    for (int i = 0; i < 6; ++i) {
        frm.Form_Load();
        EXPECT_TRUE(frm.cmdxf_Click(i));
        EXPECT_EQ(panel.practiceState, states[static_cast<size_t>(i)]);
    }
    frm.Form_Load();
    for (int outside : {-1, 6}) EXPECT_FALSE(frm.cmdxf_Click(outside));
    EXPECT_EQ(panel.practiceState, "");
}

TEST_F(PracticeStateChooserTest, ThePracticeStateRootComposesOnlyWhenAStateWasChosen) {
    // Without the frmxfsj hook there is no way to ask for a state, so this root counts as
    // unavailable.
    EXPECT_FALSE(panelComposers.Available("细分试卷"));
    int shown = 0;
    // The hook captures button by reference, so setting it to 4 later changes what the same hook
    // presses.
    int button = -1;  // closed with the close box
    panelComposers.frmxfsj = [&](papers::PaperPanel&) {
        ++shown;
        frm.Form_Load();
        if (button >= 0) {
            EXPECT_TRUE(frm.cmdxf_Click(button));
        }
    };
    ASSERT_TRUE(panelComposers.Available("细分试卷"));

    // The state is asked for before anything is composed. An empty one ends the call with no paper
    // and no message.
    panelComposers.Compose("细分试卷", "法规");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(session.composedPaperKey, "");
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表"), 0);
    EXPECT_TRUE(prompt.messages.empty());

    button = 4;  // "已经标记"
    panelComposers.Compose("细分试卷", "法规");
    // The state chosen in the hook appears in the key and decides which questions are taken.
    EXPECT_TRUE(session.composedPaperKey.starts_with("细分试卷_(已经标记)法规"))
        << session.composedPaperKey;
    EXPECT_EQ(PaperIds(session.composedPaperKey), std::vector<std::string>{"2"});
}

}  // namespace
}  // namespace tavlen::testing

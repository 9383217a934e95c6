// The paper chooser's tree and its choice.
#include "shell/choosers/paper_chooser_controller.h"

#include <gtest/gtest.h>

#include "shell/shell_fixture.h"

namespace tavlen::testing {
namespace {

class PaperChooserTest : public ShellTest {
  protected:
    shell::PaperChooser chooser{ctx};
};

TEST_F(PaperChooserTest, TreeListsEverySubjectWithPredictedCategoriesAndCountsOnwards) {
    AddQuestion(Question("乙科", "章节练习", "第一章", "单项选择题", 1));
    AddQuestion(Question("乙科", "押题试卷", "押一", "单项选择题", 2));
    AddQuestion(Question("甲科", "章节练习", "第九章", "单项选择题", 1));
    chooser.Form_Load();
    EXPECT_EQ(chooser.hint(), shell::kPaperChooserHint);
    std::vector<std::string> keys;
    for (const auto& n : chooser.tree().nodes()) keys.push_back(n.key);
    // Subjects and categories are numbered separately. The category number does not restart at a
    // new subject: 甲科 uses 0, so 乙科 has 1 and 2. Each chapter key ends in the number of its
    // category.
    EXPECT_EQ(keys, (std::vector<std::string>{"Root0", "Root_章节练习0", "K_甲科_章节练习_第九章_0",
                                              "Root1", "Root_押题试卷1", "K_乙科_押题试卷_押一_1",
                                              "Root_章节练习2", "K_乙科_章节练习_第一章_2"}));
    // After subject k, the node at position k + 1: Root0, then the first category.
    EXPECT_EQ(chooser.expanded(), (std::set<std::string>{"Root0", "Root_章节练习0"}));
    chooser.Form_Load();  // built once per load
    EXPECT_EQ(chooser.tree().nodes().size(), keys.size());
}

TEST_F(PaperChooserTest, AChapterBecomesTheCurrentPaperUnlessItAlreadyIs) {
    StartServer("2026-03-01 09:00:00");
    AddQuestion(Question("乙科", "章节练习", "第一章"));
    chooser.Form_Load();
    // Activation sets the flag; choosing another paper drops it again below.
    chooser.Form_Activate();
    EXPECT_TRUE(session.paperViewCurrent);
    // A subject node or an unknown key is no paper, so nothing is chosen.
    EXPECT_FALSE(chooser.trv_Click("Root0"));
    EXPECT_FALSE(chooser.trv_Click("K_nowhere_1"));
    ASSERT_TRUE(chooser.trv_Click("K_乙科_章节练习_第一章_0"));
    // The tree key loses its K_ and gains _分类试卷.
    EXPECT_EQ(session.paperKey, "乙科_章节练习_第一章_0_分类试卷");
    EXPECT_FALSE(session.paperViewCurrent);
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表 WHERE 卷号 = ?", {session.paperKey}), 1);

    chooser.Form_Activate();
    // The activation above set the flag again, so a repeated choice that took the paper anew would
    // show as a cleared flag.
    EXPECT_FALSE(chooser.trv_Click("K_乙科_章节练习_第一章_0"));  // already current: stays open
    EXPECT_TRUE(session.paperViewCurrent);
}

}  // namespace
}  // namespace tavlen::testing

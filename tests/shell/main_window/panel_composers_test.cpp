/*
 * Runs two of the panel's paper composers by the names of their tree roots and checks the paper
 * key each leaves in the session. The two questions share a chapter and differ only in their stem,
 * so a keyword can tell them apart. Each run replaces the key of the one before, and a run that
 * finds no questions has to empty it.
 */
#include "shell/main_window/panel_composers.h"

#include "common/settings/ini_file.h"
#include "papers/papers_fixture.h"

namespace tavlen::testing {
namespace {

class PanelComposersTest : public PapersTest {
  protected:
    PanelComposersTest() {
        for (const char* stem : {"关于ETF", "其他"}) {
            auto q = Question("法规", "章节练习", "第一章");
            q.stem = stem;
            bank.Add(q);
        }
        SetKinds({{2, "单项选择题", "5", "1"}});
        EXPECT_TRUE(common::IniWrite(ctx.IniPath(), "xhqset", "zdz4", "0").ok());
        panel.category = "章节练习";
    }
    papers::PaperPanel panel;
    shell::PanelComposers composers{ctx, panel, bank.codec()};
};

TEST_F(PanelComposersTest, TreeRootsRunThePanelsComposersForTheTreesSubject) {
    EXPECT_TRUE(composers.Available("综合试卷"));
    EXPECT_TRUE(composers.Available("知识点试卷"));
    EXPECT_FALSE(composers.Available("细分试卷"));

    composers.Compose("综合试卷", "法规");
    EXPECT_EQ(session.composedPaperKey, "综合试卷_(智能组卷)法规1");

    prompt.inputAnswers = {"ETF"};
    composers.Compose("知识点试卷", "法规");
    EXPECT_EQ(session.composedPaperKey, "知识点试卷_(关键字-ETF)法规2");
    // ETF stands only in the first stem, so the paper holds question 1 alone.
    EXPECT_EQ(PaperIds(session.composedPaperKey), std::vector<std::string>{"1"});

    // Nothing composed: no older paper is left to be started.
    composers.Compose("综合试卷", "没有的科目");
    EXPECT_EQ(session.composedPaperKey, "");
}

}  // namespace
}  // namespace tavlen::testing

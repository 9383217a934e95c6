#include "papers/smart_paper.h"

#include <map>
#include <set>

#include "common/settings/ini_file.h"
#include "papers_fixture.h"

namespace tavlen::testing {
namespace {

using papers::PaperPanel;
using Ids = std::vector<std::string>;

// Subject 法规: 单项选择题 1..5 (第一章 1..3, 第二章 4..5), 多项选择题 6..8 (第一章),
// 判断题 9..10 (第二章); subject 实务: one 单项选择题 (11). 题号 runs against the id order
// within 单项选择题 so that bank order and id order differ.
class SmartPaperTest : public PapersTest {
  protected:
    SmartPaperTest() {
        const std::vector<std::tuple<std::string, std::string, std::string, int>> rows = {
            {"法规", "第一章", "单项选择题", 50}, {"法规", "第一章", "单项选择题", 40},
            {"法规", "第一章", "单项选择题", 30}, {"法规", "第二章", "单项选择题", 20},
            {"法规", "第二章", "单项选择题", 10}, {"法规", "第一章", "多项选择题", 60},
            {"法规", "第一章", "多项选择题", 61}, {"法规", "第一章", "多项选择题", 62},
            {"法规", "第二章", "判断题", 70},     {"法规", "第二章", "判断题", 71},
            {"实务", "第一章", "单项选择题", 1}};
        for (const auto& [subject, chapter, kind, number] : rows) {
            auto q = Question(subject, "章节练习", chapter, kind);
            q.number = number;
            bank.Add(q);
        }
        SetKinds(
            {{2, "单项选择题", "2", "1"}, {3, "多项选择题", "1", "1"}, {4, "判断题", "0", "1"}});
        panel.subject = "法规";
        panel.randomPick = false;
        EXPECT_TRUE(common::IniWrite(ctx.IniPath(), "xhqset", "zdz4", "0").ok());
    }
    int Serial() { return papers::ReadPaperSerial(ctx.IniPath()); }
    int Listed() { return static_cast<int>(Count("SELECT count(*) FROM 试卷表")); }
    int Scratch() {
        return static_cast<int>(Count("SELECT count(*) FROM 测试表 WHERE 卷号 = '临时试卷'"));
    }

    PaperPanel panel;
};

TEST_F(SmartPaperTest, ThePaperCountIsReadFromTheBoxAndCappedAtTen) {
    struct Case {
        std::string text;
        int papers;
        std::string shownAfter;
        bool capMessage;
    };
    for (const Case& c : std::vector<Case>{{"0", 1, "1", false},
                                           {"-3", 1, "1", false},
                                           {"abc", 1, "1", false},
                                           {"0.3", 1, "1", false},  // rounds to 0
                                           {"0.5", 1, "1", false},  // halves to even: 0
                                           {"15", 10, "10", true},
                                           {"2.5", 2, "2.5", false},
                                           {"3.5", 4, "3.5", false}}) {
        SCOPED_TRACE(c.text);
        prompt.messages.clear();
        const int serialBefore = Serial();
        const int listedBefore = Listed();
        panel.paperCountText = c.text;
        papers::XPbutton3_Click(ctx, panel);
        EXPECT_EQ(Listed() - listedBefore, c.papers);
        EXPECT_EQ(Serial(), serialBefore + c.papers);
        EXPECT_EQ(panel.paperCountText, c.shownAfter);
        EXPECT_EQ(prompt.messages, c.capMessage ? Ids{"最多一次生成10套！"} : Ids{});
        EXPECT_EQ(session.composedPaperKey, "综合试卷_(智能组卷)法规" + std::to_string(Serial()));
        EXPECT_TRUE(panel.enabled);
    }
}

TEST_F(SmartPaperTest, WithoutASubjectNothingIsComposed) {
    panel.subject = "  ";
    papers::XPbutton3_Click(ctx, panel);
    EXPECT_EQ(prompt.messages, Ids{"请选择科目！"});
    EXPECT_EQ(Serial(), 0);
    EXPECT_EQ(Listed(), 0);
}

TEST_F(SmartPaperTest, SequentialModeTakesTheFirstQuestionsOfEachKindInBankOrder) {
    papers::XPbutton3_Click(ctx, panel);
    // 单项选择题 by 题号: 5 (10), 4 (20); 多项选择题: 6; 判断题 ts 0: none.
    EXPECT_EQ(PaperIds("综合试卷_(智能组卷)法规1"), (Ids{"5", "4", "6"}));
    EXPECT_EQ(panel.status, "综合试卷_(智能组卷)法规1已生成!共 3 题!");
    EXPECT_EQ(Scratch(), 0);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_FALSE(panel.progressVisible);

    // Under the chapter condition 第一章 only: 3 (30), 2 (40); 6.
    panel.chosenChapters = {"第一章"};
    papers::XPbutton3_Click(ctx, panel);
    EXPECT_EQ(PaperIds("综合试卷_(智能组卷)法规2"), (Ids{"3", "2", "6"}));
}

TEST_F(SmartPaperTest, APaperCoveringTheWholeSubjectIsNamedWithRuleAll) {
    // Sequential: the picks are every question of the subject.
    SetKinds({{2, "单项选择题", "9", "1"}, {3, "多项选择题", "3", "1"}, {4, "判断题", "2", "1"}});
    papers::XPbutton3_Click(ctx, panel);
    const std::string all = "综合试卷_(智能组卷全)法规1";
    EXPECT_EQ(PaperIds(all), (Ids{"5", "4", "3", "2", "1", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(session.composedPaperKey, all);
    EXPECT_EQ(
        Count("SELECT count(*) FROM 试卷表 WHERE 试卷名称 = '(智能组卷全)法规1' AND 试卷类别 = "
              "'综合试卷'"),
        1);

    // Random: the sum of every quota, excluded kinds too, equals the subject's size (10),
    // although the excluded kind's questions are not picked.
    SetKinds({{2, "单项选择题", "5", "1"}, {3, "多项选择题", "3", "1"}, {4, "判断题", "2", "0"}});
    panel.randomPick = true;
    papers::XPbutton3_Click(ctx, panel);
    EXPECT_EQ(PaperIds("综合试卷_(智能组卷全)法规2").size(), 8u);
}

TEST_F(SmartPaperTest, RandomModePicksThePositionsOfThePermutationKindsInIdOrder) {
    // Table order 多项选择题 first, id order 单项选择题 first; quotas sum to 9 of 10.
    SetKinds({{3, "多项选择题", "2", "1"}, {2, "单项选择题", "3", "1"}, {4, "判断题", "4", "0"}});
    panel.randomPick = true;
    random.permutations = {{3, 2, 1}, {5, 4, 3, 2, 1}};  // reversed, per kind in table order
    papers::XPbutton3_Click(ctx, panel);
    EXPECT_EQ(random.permutationCalls, 2);  // the excluded kind draws nothing
    // 多项选择题 last two reversed: 8, 7; 单项选择题 last three by 题号 reversed: 1, 2, 3.
    EXPECT_EQ(PaperIds("综合试卷_(智能组卷)法规1"), (Ids{"1", "2", "3", "8", "7"}));

    // The identity order takes the first ones.
    papers::XPbutton3_Click(ctx, panel);
    EXPECT_EQ(PaperIds("综合试卷_(智能组卷)法规2"), (Ids{"5", "4", "3", "6", "7"}));
}

TEST_F(SmartPaperTest, RandomPicksNeverRepeatAndKeepToQuotaKindAndChapter) {
    papers::SeededRandomSource seeded(7);
    papers::PapersContext real{dbs,    session, serverSql, serverClock,      clock,
                               prompt, log,     seeded,    folder.appPath(), views.All()};
    SetKinds({{2, "单项选择题", "2", "1"}, {3, "多项选择题", "9", "1"}, {4, "判断题", "1", "1"}});
    panel.randomPick = true;
    panel.chosenChapters = {"第一章"};
    const std::map<std::string, std::string> kindOf = {{"1", "单项选择题"}, {"2", "单项选择题"},
                                                       {"3", "单项选择题"}, {"6", "多项选择题"},
                                                       {"7", "多项选择题"}, {"8", "多项选择题"}};
    panel.paperCountText = "10";
    papers::XPbutton3_Click(real, panel);
    for (int n = 1; n <= 10; ++n) {
        const Ids ids = PaperIds("综合试卷_(智能组卷)法规" + std::to_string(n));
        ASSERT_EQ(ids.size(), 5u);  // 2 of 3, all 3 of 3 (quota 9), none of 判断题 in 第一章
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 5u);
        for (size_t i = 0; i < ids.size(); ++i) {
            ASSERT_TRUE(kindOf.contains(ids[i])) << ids[i];
            EXPECT_EQ(kindOf.at(ids[i]), i < 2 ? "单项选择题" : "多项选择题");
        }
    }
}

// The pick lists are kept between papers; a question added to the bank is picked from the next
// paper on, and a removed one is no longer.
TEST_F(SmartPaperTest, RandomPicksFollowTheBankAsItChanges) {
    SetKinds({{2, "单项选择题", "9", "1"}, {3, "多项选择题", "0", "0"}, {4, "判断题", "0", "0"}});
    panel.randomPick = true;
    papers::XPbutton3_Click(ctx, panel);
    EXPECT_EQ(PaperIds("综合试卷_(智能组卷)法规1").size(), 5u);
    auto q = Question("法规", "章节练习", "第一章", "单项选择题");
    q.number = 5;
    const std::string added = std::to_string(bank.Add(q));
    papers::XPbutton3_Click(ctx, panel);
    Ids ids = PaperIds("综合试卷_(智能组卷)法规2");
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_NE(std::find(ids.begin(), ids.end(), added), ids.end());
    ASSERT_TRUE(dbs.bank.Execute("DELETE FROM 题库表 WHERE 标识 = ?", {added}));
    papers::XPbutton3_Click(ctx, panel);
    ids = PaperIds("综合试卷_(智能组卷)法规3");
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(std::find(ids.begin(), ids.end(), added), ids.end());
}

TEST_F(SmartPaperTest, NoMatchingQuestionStillUsesTheSerialAndLeavesNothing) {
    panel.chosenChapters = {"第三章"};
    papers::XPbutton3_Click(ctx, panel);
    EXPECT_EQ(prompt.messages, Ids{"该条件下无试题!"});
    EXPECT_EQ(Serial(), 1);
    EXPECT_EQ(Listed(), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表"), 0);
    EXPECT_EQ(panel.status, "");
    EXPECT_EQ(session.composedPaperKey, "");
}

TEST_F(SmartPaperTest, AFailedCompositionLeavesNoRowsBehind) {
    // Leftover scratch rows of an earlier failure never reach a paper.
    EXPECT_TRUE(dbs.work
                    .Execute("INSERT INTO 测试表 (题号, 卷号, 标识, 单多判) VALUES (1, '临时试卷', "
                             "'99', '单项选择题')")
                    .ok());
    EXPECT_TRUE(dbs.work.Execute("ALTER TABLE 试卷表 RENAME TO 试卷表_gone").ok());
    papers::XPbutton3_Click(ctx, panel);
    EXPECT_EQ(prompt.messages, Ids{"组卷失败！"});
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表 WHERE 卷号 <> '临时试卷'"), 0);
    EXPECT_EQ(session.composedPaperKey, "");
    EXPECT_TRUE(panel.enabled);

    EXPECT_TRUE(dbs.work.Execute("ALTER TABLE 试卷表_gone RENAME TO 试卷表").ok());
    papers::XPbutton3_Click(ctx, panel);
    EXPECT_EQ(PaperIds(session.composedPaperKey), (Ids{"5", "4", "6"}));
}

}  // namespace
}  // namespace tavlen::testing

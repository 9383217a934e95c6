// The main road without windows: a chapter paper from its tree key, started, answered through
// page commands on the headless page, handed in; then the right/wrong table, the score row,
// the result page, the score history and the study-time record on the stand-in server.
#include <gtest/gtest.h>

#include <map>

#include "pages_fixture.h"
#include "papers/hand_in.h"
#include "papers/result_cells.h"

namespace tavlen::testing {
namespace {

class MainRoadTest : public PagesTest {
  protected:
    void SetUp() override { StartServer("2026-03-01 09:00:00"); }

    // A compound question whose key lists its sub-questions' keys.
    std::int64_t AddCompound(const std::string& kind,
                             const std::vector<std::pair<std::string, std::string>>& subs) {
        std::string key;
        for (const auto& [subKind, subKey] : subs) key += (key.empty() ? "" : ",") + subKey;
        auto id = Add(Question(kind, "共用题干", key, {}));
        for (const auto& [subKind, subKey] : subs) bank.AddSub(id, Question(subKind, "问", subKey));
        return id;
    }

    // Shows question `id` and clicks an element of its page.
    void ClickOn(std::int64_t id, const std::string& element) {
        const int n = NumberOf(id);
        ASSERT_GT(n, 0);
        Show(n);
        ASSERT_TRUE(brw2.Click(element + "@" + std::to_string(n))) << element;
    }
};

TEST_F(MainRoadTest, ChapterPaperAnsweredOnThePageAndHandedIn) {
    const auto right = Add(Question("单项选择题", "单选一", "B"));
    const auto wrong = Add(Question("单项选择题", "单选二", "A"));
    const auto empty = Add(Question("多项选择题", "多选", "AC"));
    const auto judge = Add(Question("判断题", "判断", "T"));
    const auto compound =
        AddCompound("A3型题", {{"单项选择题", "A"}, {"单项选择题", "B"}, {"多项选择题", "CD"}});
    const auto typed = Add(Question("简答题", "简述", std::nullopt, {"参考"}));
    session.questionSubject = "药学专业知识一";
    StartChapterPaper();
    ASSERT_TRUE(session.TestRunning());
    const std::string paper = session.paperKey;
    EXPECT_EQ(paper, "药学专业知识一_章节练习_第一章_1_分类试卷");

    ASSERT_NO_FATAL_FAILURE(ClickOn(right, "ID_1_B"));
    ASSERT_NO_FATAL_FAILURE(ClickOn(wrong, "ID_1_C"));
    ASSERT_NO_FATAL_FAILURE(ClickOn(judge, "ID_1_A"));
    ASSERT_NO_FATAL_FAILURE(ClickOn(compound, "ID_1_A"));  // sub-question 1 right
    ASSERT_NO_FATAL_FAILURE(ClickOn(compound, "ID_2_C"));  // sub-question 2 wrong, 3 left empty
    Show(NumberOf(typed));
    ASSERT_TRUE(brw2.Type("ID_" + std::to_string(NumberOf(typed)), "我的回答"));
    ASSERT_TRUE(brw2.Click("save" + std::to_string(NumberOf(typed))));
    EXPECT_EQ(StudyAnswer(judge), "A");
    ASSERT_EQ(StudyAnswer(compound).substr(0, 4), "A,C,");

    SetServerTime("2026-03-01 09:05:00");
    papers::buttjj_Click(ctx);  // "交卷", answered yes
    ASSERT_EQ(prompt.messages.back(), papers::kHandInQuestion);
    EXPECT_FALSE(session.TestRunning());

    // zwb: one judged row per question, in paper order.
    std::map<std::string, std::string> verdicts;
    int expectedNumber = 0;
    for (const auto& r : Rows("select 题号, 标识, 正误情况, 试卷 from zwb order by rowid")) {
        EXPECT_EQ(r["题号"].asInt(), ++expectedNumber);
        EXPECT_EQ(r["试卷"].asText(), paper);
        verdicts[r["标识"].asText()] = r["正误情况"].asText();
    }
    EXPECT_EQ(verdicts, (std::map<std::string, std::string>{
                            {std::to_string(right), "正确"},
                            {std::to_string(wrong), "错误"},
                            {std::to_string(empty), "未做"},
                            {std::to_string(judge), "正确"},
                            {std::to_string(compound), "错误"},
                            {std::to_string(typed), "主观题"},
                        }));

    // 成绩表: single 2 right of 4 elements, multi 0 of 2, true/false 1 of 1 at the shipped
    // points 0.5, 1.0 and 1.0: 2.00 of 5.00.
    const auto scores = Rows("select * from 成绩表");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]["用户名"].asText(), "药学专业知识一");
    EXPECT_EQ(scores[0]["成绩"].asText(), "2");
    EXPECT_DOUBLE_EQ(scores[0]["单选题得分"].asReal(), 1);
    EXPECT_DOUBLE_EQ(scores[0]["多选题得分"].asReal(), 0);
    EXPECT_DOUBLE_EQ(scores[0]["判断题得分"].asReal(), 1);
    EXPECT_DOUBLE_EQ(scores[0]["名次"].asReal(), 40);

    // The result page.
    const auto cells = TableCells(brw2.document());
    ASSERT_EQ(cells.size(), 14u);
    EXPECT_EQ(cells[3], (std::vector<std::string>{"总分合计", "2.00分", "40.00%"}));
    EXPECT_EQ(cells[4], (std::vector<std::string>{"单项选择题得分", "1.00分", "50.00%"}));
    EXPECT_EQ(cells[5], (std::vector<std::string>{"多项选择题得分", "0.00分", "0.00%"}));
    EXPECT_EQ(cells[6], (std::vector<std::string>{"判断题得分", "1.00分", "100.00%"}));
    EXPECT_EQ(cells[7], (std::vector<std::string>{"做对的题数(单选)：2", "做对的题数(多选)：0",
                                                  "做对的题数(判断)：1"}));
    EXPECT_EQ(cells[8], (std::vector<std::string>{"做错的题数(单选)：2", "做错的题数(多选)：1",
                                                  "做错的题数(判断)：0"}));
    EXPECT_EQ(cells[9], (std::vector<std::string>{"未做的题数(单选)：0", "未做的题数(多选)：1",
                                                  "未做的题数(判断)：0"}));
    EXPECT_EQ(cells[10], (std::vector<std::string>{"未做的题数(主观题)：0", "主观题题数:1", ""}));
    EXPECT_EQ(cells[11], (std::vector<std::string>{"(8)试卷重做", "(8)查看正误", "(3)错题重做"}));
    EXPECT_EQ(cells[12], (std::vector<std::string>{"", "(1)未做试题", ""}));

    // The score history and the right/wrong list.
    const auto shown = TableCells(history.document());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1][0], "药学专业知识一");
    EXPECT_EQ(shown[1][2], "2.00");
    EXPECT_EQ(shown[1][6], "40.00%");
    EXPECT_EQ(rightWrongList.filters, std::vector<std::string>{"全部测试的题目"});

    // The study period, closed at the hand-in on the server's clock.
    std::vector<platform::db::Row> periods;
    for (auto& r : server->Rows("regusertime")) {
        if (r["xxkh"].asText() == session.cardNumber) periods.push_back(r);
    }
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0]["kssj"].asText(), "2026-03-01 09:00:00");
    EXPECT_EQ(periods[0]["jssj"].asText(), "2026-03-01 09:05:00");
    EXPECT_EQ(periods[0]["bcys"].asInt(), 300);
    EXPECT_EQ(periods[0]["km"].asText(), "药学专业知识一");
    EXPECT_EQ(periods[0]["xxnr"].asText(), "第一章");
    EXPECT_EQ(periods[0]["zcxlh"].asText(), "DINST");
}

}  // namespace
}  // namespace tavlen::testing

/*
 * Drives PaperCommands over a paper that has been handed in and checks which paper becomes
 * current, what is asked and which stored answers change. The shared state is session.paperKey:
 * the commands read it, and several move it between a base paper and the paper derived from its
 * wrong or unanswered questions. The derived papers come from the verdicts in zwb, which the
 * fixture writes under the base key. Tests often call commands in a row, so the key and the
 * running test left by one are the starting point of the next.
 */
#include "papers/paper_commands.h"

#include "papers/papers_fixture.h"
#include "papers/test_run.h"
#include "support/browser/headless_browser.h"

namespace tavlen::testing {
namespace {

using papers::PaperCommands;
using Ids = std::vector<std::string>;

// Counts the requests to the windows. The resumes counter shows whether a command asked for the
// test to be continued or left the screen alone.
class RecordingWindows : public papers::PaperCommandWindows {
  public:
    int panelShown = 0;
    int resumes = 0;
    void ShowRightWrongPanel() override { ++panelShown; }
    void RequestResume() override { ++resumes; }
};

// A handed-in paper K of three questions: 1 right, 2 wrong, 3 unanswered.
class PaperCommandsTest : public PapersTest {
  protected:
    PaperCommandsTest() {
        for (int i = 1; i <= 3; ++i) {
            const auto id = std::to_string(bank.Add(Question("法规", "章节练习", "第一章")));
            // 测试表 holds the questions of the paper; the zwb rows that follow hold how they were
            // answered. Both use the same key and ids, which connects a verdict to its question.
            EXPECT_TRUE(dbs.work
                            .Execute("INSERT INTO 测试表 (题号, 题型, 卷号, 标识, 单多判, 正确项) "
                                     "VALUES (?, '法规', ?, ?, '单项选择题', 'A')",
                                     {i, kKey, id})
                            .ok());
            EXPECT_TRUE(
                dbs.work
                    .Execute("INSERT INTO zwb (题号, 类别, 正确项, 选择项, 正误情况, 试卷, "
                             "单多判, 标识) VALUES (?, '法规', 'A', ?, ?, ?, '单项选择题', ?)",
                             {i,
                              i == 1   ? "A"
                              : i == 2 ? "B"
                                       : "",
                              kVerdicts[i - 1], kKey, id})
                    .ok());
            // Keeps the order of the verdicts, so ids[1] is the wrong question and ids[2] the
            // unanswered one.
            ids.push_back(id);
        }
        // Makes the handed-in paper the current one; the commands take no key as an argument.
        session.paperKey = kKey;
        session.currentQuestionSubject = "法规";
    }
    // Changes the rows of zwb without regard to the paper, which suits these tests because the
    // fixture stores one hand-in.
    void SetVerdicts(const std::string& verdict) {
        EXPECT_TRUE(dbs.work.Execute("UPDATE zwb SET 正误情况 = ?", {verdict}).ok());
    }
    std::string Text(const std::string& sql, const platform::db::Params& params = {}) {
        auto v = dbs.work.QueryValue(sql, params).value();
        return v ? v->asText() : "(none)";
    }

    static constexpr const char* kKey = "综合试卷_(智能组卷)法规1";
    static constexpr const char* kVerdicts[3] = {"正确", "错误", "未做"};
    Ids ids;
    platform::browser::HeadlessBrowser resultPage, historyPage;
    RecordingRightWrongList list;
    // handIn is built from the pages and the list above it, and commands from handIn and windows.
    // Members are initialised in the order of their declaration, so this order has to stay.
    papers::MainHandIn handIn{ctx, papers::KindPoints{}, {resultPage, historyPage, list}};
    RecordingWindows windows;
    PaperCommands commands{ctx, handIn, windows};
};

// A derived key ends in one suffix at most: asking for 错题试卷 on K_未做试题 swaps the suffix and gives
// K_错题试卷, and asking for it again changes nothing. An empty key stays empty rather than becoming a
// bare suffix.
TEST_F(PaperCommandsTest, DerivedKeysSwitchBetweenTheWrongAndTheUnansweredPaper) {
    struct Case {
        std::string key, word, derived, base;
    };
    for (const Case& c : std::vector<Case>{
             {"K", "错题试卷", "K_错题试卷", "K"},
             {"K_错题试卷", "错题试卷", "K_错题试卷", "K"},
             {"K_未做试题", "错题试卷", "K_错题试卷", "K"},
             {"K_未做试题", "未做试题", "K_未做试题", "K"},
             {"科目_错题试卷", "未做试题", "科目_未做试题", "科目"},
             {"", "错题试卷", "", ""},
         }) {
        EXPECT_EQ(papers::DerivedPaperKey(c.key, c.word), c.derived) << c.key << " " << c.word;
        EXPECT_EQ(papers::BasePaperKey(c.key), c.base) << c.key;
    }
}

TEST_F(PaperCommandsTest, RedoWrongBuildsAndStartsTheDerivedPaperOnce) {
    const std::string wrong = std::string(kKey) + "_错题试卷";
    // A stale recent entry of the derived paper is replaced.
    EXPECT_TRUE(dbs.work
                    .Execute("INSERT INTO 最近试卷表 (首次做卷日期, 试卷名称, 正确率) VALUES "
                             "('2020-01-01 00:00:00', ?, '9')",
                             {wrong})
                    .ok());
    commands.ctcza();
    EXPECT_EQ(session.paperKey, wrong);
    // Question 2 is the one with verdict 错误, so the derived paper holds just that one.
    EXPECT_EQ(PaperIds(wrong), (Ids{ids[1]}));
    EXPECT_TRUE(session.TestRunning());
    EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表 WHERE 试卷名称 = ?", {wrong}), 1);
    EXPECT_NE(Text("SELECT 正确率 FROM 最近试卷表 WHERE 试卷名称 = ?", {wrong}), "9");
    EXPECT_TRUE(prompt.messages.empty());

    // Pressed again on the derived paper it rebuilds the same key.
    commands.ctcza();
    EXPECT_EQ(session.paperKey, wrong);

    // The unanswered questions of the same hand-in.
    commands.CtWzst();
    EXPECT_EQ(session.paperKey, std::string(kKey) + "_未做试题");
    EXPECT_EQ(PaperIds(session.paperKey), (Ids{ids[2]}));
}

TEST_F(PaperCommandsTest, WithoutRowsTheBasePaperStaysCurrentAndNothingStarts) {
    // With the three verdicts right there is nothing to redo, so the command has to say so before
    // it changes the key or starts a test.
    SetVerdicts("正确");
    commands.ctcza();
    EXPECT_EQ(prompt.messages, Ids{"没有做错的试题！"});
    EXPECT_EQ(session.paperKey, kKey);
    EXPECT_FALSE(session.TestRunning());

    // Starting from a derived key shows the other half of the rule: when no rows are found, the
    // base paper becomes current and the derived key is not kept.
    session.paperKey = std::string(kKey) + "_错题试卷";
    commands.CtWzst();
    EXPECT_EQ(prompt.messages.back(), "没有未做的试题！");
    EXPECT_EQ(session.paperKey, kKey);

    // Without a current paper the command does nothing and gives no message, so the count stays at
    // the two from above.
    session.paperKey.clear();
    commands.ctcza();
    EXPECT_EQ(prompt.messages.size(), 2u);
}

TEST_F(PaperCommandsTest, RestartTakesTheBaseOfAWrongQuestionPaperOnly) {
    commands.ctcza();
    commands.czbsj();
    EXPECT_EQ(session.paperKey, kKey);
    EXPECT_TRUE(session.TestRunning());

    // The unanswered paper is treated differently from the wrong-question paper: restarting it
    // keeps its own key.
    commands.CtWzst();
    const std::string undone = session.paperKey;
    commands.czbsj();
    EXPECT_EQ(session.paperKey, undone);
}

TEST_F(PaperCommandsTest, ClearingAsksOnlyWhileATestRunsAndEmptiesThisCardsAnswers) {
    // The same questions are stored as answered on two cards. Clearing is expected to reach card01
    // alone, and the card02 rows would show it if the card were left out of the condition.
    for (const auto& id : ids) {
        EXPECT_TRUE(dbs.work
                        .Execute("INSERT INTO xjjhb (bs, km, kh, ksda) VALUES (?, '法规', ?, 'B')",
                                 {id, "card01"})
                        .ok());
        EXPECT_TRUE(dbs.work
                        .Execute("INSERT INTO xjjhb (bs, km, kh, ksda) VALUES (?, '法规', ?, 'B')",
                                 {id, "card02"})
                        .ok());
    }
    commands.czsj();  // no test runs
    EXPECT_TRUE(prompt.messages.empty());

    // Creates the recent entry of K, which the checks on 考生答案 and 正确率 below read. It has to run
    // before ctcza makes the derived paper current.
    ASSERT_TRUE(papers::Ksksaa(ctx).ok());  // K has its sheet and recent entry
    commands.ctcza();                       // runs the derived paper K_错题试卷
    ASSERT_TRUE(session.TestRunning());
    // A refusal must leave the answers alone and must not ask the windows to resume.
    prompt.yesNoAnswers = {false};
    commands.czsj();
    EXPECT_EQ(Count("SELECT count(*) FROM xjjhb WHERE ksda = ''"), 0);
    EXPECT_EQ(windows.resumes, 0);

    // Yes: the base paper becomes current and its three answers are cleared.
    prompt.yesNoAnswers = {true};
    commands.czsj();
    EXPECT_EQ(prompt.messages.back(), papers::kClearQuestion);
    EXPECT_EQ(session.paperKey, kKey);
    EXPECT_EQ(Count("SELECT count(*) FROM xjjhb WHERE kh = 'card01' AND ksda = ''"), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM xjjhb WHERE kh = 'card02' AND ksda = ''"), 0);
    // Three questions give three empty answers, each closed by "_"; the recorded position goes
    // back to 1.
    EXPECT_EQ(Text("SELECT 考生答案 FROM 最近试卷表 WHERE 试卷名称 = ?", {kKey}), "___");
    EXPECT_EQ(Text("SELECT 正确率 FROM 最近试卷表 WHERE 试卷名称 = ?", {kKey}), "1");
    EXPECT_EQ(session.resumeQuestion, 1);
    EXPECT_EQ(session.jumpToQuestion, 1);
    EXPECT_EQ(windows.resumes, 1);

    // On the running base paper the answer sheet is marked unanswered too.
    commands.czbsj();
    prompt.yesNoAnswers = {true};
    commands.czsj();
    EXPECT_EQ(Count("SELECT count(*) FROM 输入表 WHERE 卷号 = ? AND 正确项 = '未做'", {kKey}), 3);
    EXPECT_EQ(windows.resumes, 2);

    // The silent form empties the answers.
    session.jumpToQuestion = 5;
    // Unlike czsj it asks nothing and requests no resume, so the counter stays at 2, and it stores
    // an empty text where czsj stored "___".
    ASSERT_TRUE(commands.czsj2().ok());
    EXPECT_EQ(Text("SELECT 考生答案 FROM 最近试卷表 WHERE 试卷名称 = ?", {kKey}), "");
    EXPECT_EQ(Count("SELECT count(*) FROM 输入表 WHERE 卷号 = ? AND COALESCE(输入答案, '') <> ''",
                    {kKey}),
              0);
    EXPECT_EQ(session.jumpToQuestion, 1);
    EXPECT_EQ(windows.resumes, 2);
}

TEST_F(PaperCommandsTest, OpeningARecentPaperTakesTheListedLineAndItsResumePoint) {
    // The list positions below count from these four rows, so entries from elsewhere would shift
    // them.
    EXPECT_TRUE(dbs.work.Execute("DELETE FROM 最近试卷表").ok());
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> rows = {
        {"2024-05-01 10:00:00", "乙", "7", "30"},
        {"2024-05-01 10:00:00", "甲", "", "20"},  // same time: name order
        {"2024-05-02 08:00:00", "丙", "0", "10"},
        {"2024-04-01 08:00:00", "丁", "abc", "5"}};
    for (const auto& [date, name, reached, count] : rows)
        EXPECT_TRUE(dbs.work
                        .Execute("INSERT INTO 最近试卷表 (首次做卷日期, 试卷名称, 正确率, 成绩) "
                                 "VALUES (?, ?, ?, ?)",
                                 {date, name, reached, count})
                        .ok());
    auto listed = papers::RecentPapers(dbs.work);
    ASSERT_TRUE(listed.ok());
    Ids names;
    for (const auto& p : *listed) names.push_back(p.key);
    // Newest date first; the two papers of 2024-05-01 10:00:00 follow in name order, where 乙 sorts
    // before 甲.
    EXPECT_EQ(names, (Ids{"丙", "乙", "甲", "丁"}));

    struct Case {
        int n;
        std::string key;
        int resume, jump, reached, count;
    };
    // n counts from 1 in the listed order. The third column above is the question reached: "7"
    // resumes at 7, while "0" and "abc" fall back to 1. For the empty text of 甲 the count of 20 is
    // not taken over either.
    for (const Case& c : std::vector<Case>{{1, "丙", 1, 1, 1, 10},  // "0" starts at 1
                                           {2, "乙", 7, 7, 7, 30},
                                           {3, "甲", 1, 0, 0, 0},  // empty: only the resume
                                           {4, "丁", 1, 1, 1, 5}}) {
        // Cleared before each call so that a field the command does not set reads 0 and not the
        // value of the previous case.
        session.resumeQuestion = session.jumpToQuestion = session.resumeLastReached = 0;
        session.paperQuestionCount = 0;
        commands.zjsj(c.n);
        EXPECT_EQ(session.paperKey, c.key);
        EXPECT_EQ(session.resumeQuestion, c.resume) << c.n;
        EXPECT_EQ(session.jumpToQuestion, c.jump) << c.n;
        EXPECT_EQ(session.resumeLastReached, c.reached) << c.n;
        EXPECT_EQ(session.paperQuestionCount, c.count) << c.n;
    }
    // The list has four lines, so 0, 5 and -1 name none. The last opened paper must stay current
    // and no resume may be requested.
    const int resumes = windows.resumes;
    for (int n : {0, 5, -1}) commands.zjsj(n);
    EXPECT_EQ(session.paperKey, "丁");
    EXPECT_EQ(windows.resumes, resumes);
}

TEST_F(PaperCommandsTest, TheRightWrongListOpensOnItsPanel) {
    commands.zwmxdisp();
    EXPECT_EQ(windows.panelShown, 1);
}

}  // namespace
}  // namespace tavlen::testing

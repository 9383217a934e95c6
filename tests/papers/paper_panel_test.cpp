/*
 * Exercises the panel that numbers, lists and deletes papers and collects the chapters for a new
 * one. A paper is spread over three tables: its questions in 测试表, its listing in 试卷表 and its
 * recent entry in 最近试卷表. The serial lives in the INI file under zdz4, so tests prepare and inspect
 * both the database and that file. Handlers take the shared context and a PaperPanel, and report
 * through the panel's lists and status, the session and the recorded prompts.
 */
#include "papers/paper_panel.h"

#include <fstream>

#include "common/settings/ini_file.h"
#include "papers/paper_key.h"
#include "papers_fixture.h"

namespace tavlen::testing {
namespace {

using papers::PaperPanel;

class PaperPanelTest : public PapersTest {
  protected:
    // Writes a paper the way the panel expects to find it. 测试表 and 最近试卷表 use the full key, while
    // 试卷表 stores name and category in separate columns, so a deletion has to match the paper in
    // two forms.
    void AddPaper(const std::string& category, const std::string& name, int questions,
                  bool recent = true) {
        const std::string key = papers::PaperKeyOf(category, name);
        for (int i = 1; i <= questions; ++i)
            EXPECT_TRUE(dbs.work
                            .Execute("INSERT INTO 测试表 (题号, 卷号, 标识) VALUES (?, ?, ?)",
                                     {i, key, std::to_string(i)})
                            .ok());
        if (!name.empty() || !category.empty()) {
            EXPECT_TRUE(dbs.work
                            .Execute("INSERT INTO 试卷表 (试卷名称, 试卷类别) VALUES (?, ?)",
                                     {name, category})
                            .ok());
        }
        if (recent) {
            EXPECT_TRUE(
                dbs.work.Execute("INSERT INTO 最近试卷表 (试卷名称, 正确率) VALUES (?, '1')", {key})
                    .ok());
        }
    }
    void WriteIni(const std::string& content) {
        // Binary mode keeps the "\r\n" of the test data as written on any platform.
        std::ofstream(folder.iniPath(), std::ios::binary) << content;
    }
    // Returns the stored text, not the parsed number, so a check also covers the form in which the
    // serial was written.
    std::string Serial() { return common::IniRead(folder.iniPath(), "xhqset", "zdz4"); }
    PaperPanel panel;
};

// TakePaperSerial reads the stored number, adds one and writes the result back before returning
// it. A missing or empty value counts as 0 and gives 1. The nullptr means that there is no key to
// test against existing papers.
TEST_F(PaperPanelTest, SerialStepReadsTheNumericValueAndWritesTheNextOne) {
    struct Case {
        const char* ini;
        int expected;
    };
    const Case cases[] = {
        {"[xhqset]\r\nzdz3=a\r\n", 1},     // missing key
        {"[xhqset]\r\nzdz4=\r\n", 1},      // empty
        {"[xhqset]\r\nzdz4= 12\r\n", 13},  // a blank before the digits
        {"[xhqset]\r\nzdz4=12\r\nzdz5=1\r\n", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteIni(c.ini);
        auto serial = papers::TakePaperSerial(ctx, nullptr);
        ASSERT_TRUE(serial.ok()) << serial.error();
        EXPECT_EQ(*serial, c.expected);
        EXPECT_EQ(Serial(), std::to_string(c.expected));
        // Reading afterwards gives the same number, so reading alone does not advance the serial.
        EXPECT_EQ(papers::ReadPaperSerial(folder.iniPath()), c.expected);
    }
}

TEST_F(PaperPanelTest, ASerialOutsideItsRangeStartsAgainAtOne) {
    // A value beyond the serial's range (or below 0) is clamped, and the step after the largest
    // serial is 1: never a negative or wrapped serial written back.
    const struct {
        const char* value;
        int read;
        int next;
    } cases[] = {
        {"1e10", papers::kMaxPaperSerial, 1},
        {"2147483647", papers::kMaxPaperSerial, 1},
        {"2147483646", papers::kMaxPaperSerial - 1, papers::kMaxPaperSerial},
        {"-5", 0, 1},
        {"-1e300", 0, 1},
        {"1e999", papers::kMaxPaperSerial, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        WriteIni(std::string("[xhqset]\r\nzdz4=") + c.value + "\r\n");
        EXPECT_EQ(papers::ReadPaperSerial(folder.iniPath()), c.read);
        auto serial = papers::TakePaperSerial(ctx, nullptr);
        ASSERT_TRUE(serial.ok()) << serial.error();
        EXPECT_EQ(*serial, c.next);
        EXPECT_EQ(Serial(), std::to_string(c.next));
    }
}

TEST_F(PaperPanelTest, TheSerialAfterTheLargestSkipsPapersThatExist) {
    WriteIni("[xhqset]\r\nzdz4=2147483647\r\n");
    EXPECT_TRUE(dbs.work.Execute("INSERT INTO 试卷表 VALUES ('(精华)法规1', '精华试卷')").ok());
    // Turns a candidate serial into the key its paper would have, so the step can look for that
    // paper. The result can be dereferenced because 精华 is a known rule word.
    auto keyOf = [](int n) { return *papers::FinalPaperKey("精华", "", n, {.subject = "法规"}); };
    auto serial = papers::TakePaperSerial(ctx, keyOf);
    ASSERT_TRUE(serial.ok());
    // The step wraps to 1, finds (精华)法规1 listed and goes on to 2.
    EXPECT_EQ(*serial, 2);
}

TEST_F(PaperPanelTest, SerialStepSkipsSerialsWhosePaperExists) {
    WriteIni("[xhqset]\r\nzdz4=2\r\n");
    // Papers 3 (rows only) and 4 (listed only) exist, e.g. after the INI was restored.
    EXPECT_TRUE(
        dbs.work.Execute("INSERT INTO 测试表 (题号, 卷号) VALUES (1, '精华试卷_(精华)法规3')")
            .ok());
    EXPECT_TRUE(dbs.work.Execute("INSERT INTO 试卷表 VALUES ('(精华)法规4', '精华试卷')").ok());
    auto keyOf = [](int n) { return *papers::FinalPaperKey("精华", "", n, {.subject = "法规"}); };
    auto serial = papers::TakePaperSerial(ctx, keyOf);
    ASSERT_TRUE(serial.ok());
    EXPECT_EQ(*serial, 5);
    // The skipped serials are not stored one by one in a way that shows; what remains in the file
    // is the serial that was handed out.
    EXPECT_EQ(Serial(), "5");
}

TEST_F(PaperPanelTest, SerialStepFailsWhenTheIniCannotBeWritten) {
    // A serial that could not be stored would be given out again next time, so the call has to
    // fail instead of returning it.
    std::filesystem::remove(folder.iniPath());
    EXPECT_FALSE(papers::TakePaperSerial(ctx, nullptr).ok());
}

TEST_F(PaperPanelTest, DeletionListLeavesOutClassifiedAndRedoPapers) {
    AddPaper("综合试卷", "(智能组卷)法规1", 2);
    AddPaper("法规_章节练习_第一章_0", "分类试卷", 2);
    AddPaper("错题试卷", "(错题试卷)法规0", 1);
    AddPaper("星级试卷", "(3星)法规2", 1);
    // Builds the list from the papers above: the one named 分类试卷 and the one in category 错题试卷 are
    // left out, and the tree is reloaded once.
    papers::sj_Disp(ctx, panel);
    EXPECT_EQ(panel.deletionList,
              (std::vector<std::string>{"综合试卷_(智能组卷)法规1", "星级试卷_(3星)法规2"}));
    EXPECT_EQ(views.treeReloads, 1);
}

TEST_F(PaperPanelTest, DeletingOnePaperLeavesEveryOtherPaperAsItWas) {
    AddPaper("综合试卷", "(智能组卷)法规1", 3);
    AddPaper("星级试卷", "(3星)法规2", 2);
    // Same name in another category: a different paper.
    AddPaper("精华试卷", "(智能组卷)法规1", 1);
    panel.deletionChoice = "综合试卷_(智能组卷)法规1";
    papers::buttscsj_Click(ctx, panel);

    EXPECT_EQ(Count("SELECT count(*) FROM 测试表 WHERE 卷号 = '综合试卷_(智能组卷)法规1'"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表 WHERE 试卷名称 = '综合试卷_(智能组卷)法规1'"),
              0);
    // The deleted paper had 3 rows; the 2 of 星级试卷 and the 1 of 精华试卷 remain.
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表"), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM 试卷表 WHERE 试卷类别 = '综合试卷'"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM 试卷表 WHERE 试卷类别 = '精华试卷'"), 1);
    EXPECT_EQ(panel.status, "综合试卷_(智能组卷)法规1 删除完毕！");
    EXPECT_EQ(panel.deletionList,
              (std::vector<std::string>{"星级试卷_(3星)法规2", "精华试卷_(智能组卷)法规1"}));
}

TEST_F(PaperPanelTest, DeletingOnePaperEndsARunningTestWithoutAsking) {
    AddPaper("综合试卷", "(智能组卷)法规1", 2);
    // A test counts as running while its start button is disabled, so this one field is enough to
    // set up the case.
    session.strip.startEnabled = false;  // running
    session.examClockOn = true;
    // With no paper chosen the running test is still given up: ending it comes before the look at
    // the choice.
    panel.deletionChoice = "";
    papers::buttscsj_Click(ctx, panel);
    EXPECT_FALSE(session.TestRunning());
    EXPECT_FALSE(session.examClockOn);
    EXPECT_EQ(session.strip.status, "已放弃！");
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表"), 2);  // nothing chosen, nothing deleted
}

TEST_F(PaperPanelTest, DeletingAllKeepsTheRecentEntriesOfClassifiedPapersAndResetsTheSerial) {
    AddPaper("综合试卷", "(智能组卷)法规1", 2);
    AddPaper("法规_章节练习_第一章_0", "分类试卷", 2);
    session.paperKey = "综合试卷_(智能组卷)法规1";
    prompt.yesNoAnswers = {true};
    papers::buttscsysj_MouseDown(ctx, panel);

    // No test is running, so the question about giving one up is left out and one confirmation is
    // asked.
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"确认要删除全部试卷吗？"}));
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM 试卷表"), 0);
    const auto recent = Rows("SELECT 试卷名称 FROM 最近试卷表");
    ASSERT_EQ(recent.size(), 1u);
    // The classified paper loses its questions and its listing but keeps its recent entry, unlike
    // the composed paper.
    EXPECT_EQ(recent[0][0].asText(), "法规_章节练习_第一章_0_分类试卷");
    // 0 is stored because the next step adds one before it hands the serial out.
    EXPECT_EQ(Serial(), "0");
    EXPECT_EQ(panel.status, "试卷全部删除完毕！");
    EXPECT_EQ(session.paperKey, "");
    // The next composed paper gets serial 1.
    EXPECT_EQ(papers::TakePaperSerial(ctx, nullptr).value_or(-1), 1);
}

TEST_F(PaperPanelTest, DeletingAllWithNoListedPaperChangesNothing) {
    WriteIni("[xhqset]\r\nzdz4=4\r\n");
    // A derived paper has rows but no 试卷表 row.
    const std::string derived = "综合试卷_(智能组卷)法规1_错题试卷";
    EXPECT_TRUE(
        dbs.work.Execute("INSERT INTO 测试表 (题号, 卷号, 标识) VALUES (1, ?, '1')", {derived})
            .ok());
    EXPECT_TRUE(
        dbs.work.Execute("INSERT INTO 最近试卷表 (试卷名称, 正确率) VALUES (?, '1')", {derived})
            .ok());
    session.paperKey = derived;
    prompt.yesNoAnswers = {true};
    // The user agrees, yet there is no 试卷表 row to work from. Questions, recent entry, serial 4 and
    // the current key must then stay, and no completion message may appear.
    papers::buttscsysj_MouseDown(ctx, panel);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"确认要删除全部试卷吗？"}));
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表"), 1);
    EXPECT_EQ(Serial(), "4");
    EXPECT_EQ(panel.status, "");
    EXPECT_EQ(session.paperKey, derived);
}

TEST_F(PaperPanelTest, DeletingAllAsksFirstAndStopsOnNo) {
    AddPaper("综合试卷", "(智能组卷)法规1", 2);
    session.strip.startEnabled = false;  // running
    // One answer is enough here: No to giving up the running test ends the handler before the
    // second question.
    prompt.yesNoAnswers = {false};
    papers::buttscsysj_MouseDown(ctx, panel);
    EXPECT_EQ(prompt.messages,
              (std::vector<std::string>{"正在测试，点击确定将放弃测试，执行删除操作！"}));
    EXPECT_TRUE(session.TestRunning());

    prompt.messages.clear();
    // Yes, then No: the test is given up as soon as the first question is answered, and refusing
    // the second one does not bring it back, though the papers and the serial stay.
    prompt.yesNoAnswers = {true, false};
    papers::buttscsysj_MouseDown(ctx, panel);
    EXPECT_FALSE(session.TestRunning());  // abandoned before the second question
    EXPECT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表"), 2);
    EXPECT_EQ(Serial(), "2");
}

TEST_F(PaperPanelTest, ChaptersOfTheSubjectAndTheChosenChapterList) {
    AddQuestion(Question("法规", "B类", "第九章", "单项选择题", 1));
    AddQuestion(Question("法规", "A类", "第二章", "单项选择题", 2));
    AddQuestion(Question("法规", "A类", "第一章", "单项选择题", 1));
    AddQuestion(Question("法规", "A类", "第一章", "单项选择题", 1));
    AddQuestion(Question("其他", "A类", "第三章", "单项选择题", 1));
    AddQuestion(Question("法规", "B类", "第一章", "单项选择题", 2));  // in two categories
    panel.subject = "法规";
    panel.category = "A类";
    panel.chosenChapters = {"旧"};
    // Choosing a subject fills the choices from its questions in both categories, although the
    // panel is set to A类. It also drops the earlier chosen chapters and stores the category in the
    // INI file.
    papers::Combokm_Click(ctx, panel);
    // Ordered by category, then by the number given to the question: A类 has 第一章 and 第二章, B类 has
    // 第九章 and 第一章. The two equal questions of A类 give one entry, but a chapter found in both
    // categories is listed twice.
    EXPECT_EQ(panel.chapterChoices,
              (std::vector<std::string>{"第一章", "第二章", "第九章", "第一章"}));
    EXPECT_TRUE(panel.chosenChapters.empty());
    EXPECT_EQ(panel.chapterChoice, "全选");
    EXPECT_EQ(common::IniRead(folder.iniPath(), "xhqset", "zdz3"), "A类");

    // Chapters are added in the order of choosing, and choosing 第二章 a second time neither adds it
    // again nor removes it.
    papers::Combozj_Click(ctx, panel, "第二章");
    papers::Combozj_Click(ctx, panel, "第一章");
    papers::Combozj_Click(ctx, panel, "第二章");
    EXPECT_EQ(panel.chosenChapters, (std::vector<std::string>{"第二章", "第一章"}));
    papers::Combozj_Click(ctx, panel, "第三章");  // another subject's chapter
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"无 (第三章) 的内容！"}));
    EXPECT_EQ(panel.chosenChapters.size(), 2u);

    const auto cond = papers::ListToSql(panel);
    // The chapter names travel as parameters, one "?" for each, so clause and params have to be
    // passed on together.
    EXPECT_EQ(cond.clause, "章节 IN (?, ?)");
    auto n = dbs.bank.QueryValue("SELECT count(*) FROM 题库表 WHERE " + cond.clause, cond.params)
                 .value();
    // 第二章 has 1 question and 第一章 has 2 in A类 and 1 in B类, which makes 4: the clause does not
    // restrict the category.
    EXPECT_EQ(n->asInt(), 4);

    papers::Command7_Click(panel);
    EXPECT_TRUE(panel.chosenChapters.empty());
    // An empty list means no restriction and gives an empty clause, which cannot follow WHERE as
    // it is.
    EXPECT_EQ(papers::ListToSql(panel).clause, "");
}

}  // namespace
}  // namespace tavlen::testing

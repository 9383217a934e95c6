/*
 * Composes papers from one chapter node of the question tree and checks which rows reach 测试表, in
 * what order and with which columns filled. Zjsj2, Zjsjlx and Zjsjts take a node string, while
 * ZjsjZj works from the key held in session.paperKey. For one node they produce the same paper key
 * but fill the columns differently, so each test puts questions in the bank, calls one of them and
 * reads the rows back by key.
 */
#include "papers/classified_paper.h"

#include "papers/paper_panel.h"
#include "papers_fixture.h"

namespace tavlen::testing {
namespace {

class ClassifiedPaperTest : public PapersTest {
  protected:
    // Number and page get the same value, so a question added with number 1 must later show 页码 1.
    std::int64_t Add(const std::string& chapter, const std::string& kind, std::int64_t number,
                     const std::string& subject = "法规",
                     const std::string& category = "章节练习") {
        TestQuestion q = Question(subject, category, chapter, kind);
        q.number = number;
        q.stem = "题干" + std::to_string(number);
        q.page = number;
        return AddQuestion(q);
    }
    // Joining type and name with "_" rebuilds the form of a paper key, so list entries compare
    // directly with the keys the composers return.
    std::vector<std::string> Listed() {
        std::vector<std::string> listed;
        for (const auto& r : Rows("SELECT 试卷类别, 试卷名称 FROM 试卷表 ORDER BY rowid"))
            listed.push_back(r[0].asText() + "_" + r[1].asText());
        return listed;
    }
};

TEST_F(ClassifiedPaperTest, KindsInDisplayOrderQuestionsInBankOrder) {
    // 序列 0 moves 判断题 to the front, so neither ids nor numbers alone can explain the expected
    // order: j1 (30) leads, s1 (10) precedes s2 (20) although it was added later, and m1 comes
    // last despite its low number 5.
    EXPECT_TRUE(dbs.bank.Execute("UPDATE tklrtxb SET 序列 = 0 WHERE 题型 = '判断题'").ok());
    const auto s2 = Add("第一章", "单项选择题", 20);
    const auto s1 = Add("第一章", "单项选择题", 10);
    const auto j1 = Add("第一章", "判断题", 30);
    const auto m1 = Add("第一章", "多项选择题", 5);
    Add("第二章", "单项选择题", 1);                      // another chapter
    Add("第一章", "单项选择题", 2, "其他");              // another subject
    Add("第一章", "单项选择题", 3, "法规", "押题试卷");  // another category
    Add("第一章", "未列出的题型", 4);                    // a kind tklrtxb does not list

    // The leading "K_" is dropped and "_分类试卷" appended; the trailing 3 stays part of the key.
    const std::string key = papers::Zjsj2(ctx, "K_法规_章节练习_第一章_3");
    EXPECT_EQ(key, "法规_章节练习_第一章_3_分类试卷");
    const auto id = [](std::int64_t v) { return std::to_string(v); };
    EXPECT_EQ(PaperIds(key), (std::vector<std::string>{id(j1), id(s1), id(s2), id(m1)}));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"法规_章节练习_第一章_3_分类试卷"}));
    // Not in the deletion list.
    papers::PaperPanel panel;
    papers::sj_Disp(ctx, panel);
    EXPECT_TRUE(panel.deletionList.empty());
}

TEST_F(ClassifiedPaperTest, ComposingTheSameNodeTwiceLeavesOneSetAndAnotherNodeKeepsItsRows) {
    Add("第一章", "单项选择题", 1);
    Add("第一章", "单项选择题", 2);
    Add("第二章", "单项选择题", 3);
    papers::Zjsj2(ctx, "K_法规_章节练习_第一章_0");
    papers::Zjsj2(ctx, "K_法规_章节练习_第一章_0");
    // Two questions composed twice must give 2 rows, not 4, so the second call has to replace what
    // the first one wrote.
    EXPECT_EQ(PaperIds("法规_章节练习_第一章_0_分类试卷").size(), 2u);

    papers::Zjsjts(ctx, "K_法规_章节练习_第二章_1");
    EXPECT_EQ(PaperIds("法规_章节练习_第一章_0_分类试卷").size(), 2u);
    EXPECT_EQ(PaperIds("法规_章节练习_第二章_1_分类试卷").size(), 1u);
    // The 第一章 rows are still in 测试表 here, but the paper's entry in 试卷表 has given way to the new
    // one: at most one classified paper stays listed.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"法规_章节练习_第二章_1_分类试卷"}));
}

TEST_F(ClassifiedPaperTest, ColumnsByPlace) {
    const auto a3 = Add("第一章", "A3型题", 1);
    for (const char* k : {"B", "D"}) {
        TestQuestion sub = Question("法规", "章节练习", "第一章");
        sub.key = k;
        bank.AddSub(a3, sub);
    }
    TestQuestion noStem = Question("法规", "章节练习", "第一章", "单项选择题");
    noStem.number = 2;
    noStem.stem = "";
    noStem.page.reset();
    const auto plain = AddQuestion(noStem);
    const std::string key = "法规_章节练习_第一章_0_分类试卷";
    // The checks below index this column order: 0 to 2 are texts, 3 the page, 4 the key, 5 the
    // kind order, 6 the answer, 7 the tag, 8 the subject.
    const std::string sql =
        "SELECT 题目, 选项A, 答案解释, 页码, 正确项, 题型排序, 输入答案, 标签, 题型 FROM 测试表 "
        "WHERE 卷号 = ? AND 标识 = ?";
    auto bankRow = [&](std::int64_t id) {
        return dbs.bank.Query("SELECT 题目, 选项A, 答案解释, 标签 FROM 题库表 WHERE 标识 = ?", {id})
            .value()[0];
    };

    // The main tree: no texts, the joined compound key, the kind order.
    papers::Zjsj2(ctx, "K_法规_章节练习_第一章_0");
    auto r = Rows(sql, {key, std::to_string(a3)})[0];
    EXPECT_TRUE(r[0].isNull());
    EXPECT_TRUE(r[1].isNull());
    EXPECT_EQ(r[4].asText(), "B,D");
    EXPECT_EQ(r[5].asInt(), 6);  // A3型题 is sixth in 序列
    EXPECT_EQ(r[7], bankRow(a3)[3]);
    EXPECT_EQ(r[8].asText(), "法规");

    // Before a start from the current paper's key: texts copied still enciphered, the page
    // (0 when empty), an empty answer, the kind for a missing stem, no kind order.
    EXPECT_TRUE(dbs.bank.Execute("UPDATE 题库表 SET 正确项 = 'Z' WHERE 标识 = ?", {a3}).ok());
    session.paperKey = key;
    EXPECT_EQ(papers::ZjsjZj(ctx), key);
    r = Rows(sql, {key, std::to_string(a3)})[0];
    const auto b = bankRow(a3);
    EXPECT_EQ(r[0], b[0]);
    EXPECT_EQ(r[0].type(), platform::db::Value::Type::Blob);
    EXPECT_EQ(r[1], b[1]);
    EXPECT_EQ(r[2], b[2]);
    EXPECT_EQ(r[3].asInt(), 1);
    EXPECT_EQ(r[4].asText(), "Z");
    EXPECT_TRUE(r[5].isNull());
    EXPECT_EQ(r[6].asText(), "");
    const auto p = Rows(sql, {key, std::to_string(plain)})[0];
    EXPECT_EQ(p[0].asText(), "单项选择题");
    EXPECT_EQ(p[3].asInt(), 0);

    // The practice tree writes as the current paper; the chooser's tree adds the kind order.
    for (const bool chooser : {false, true}) {
        SCOPED_TRACE(chooser ? "chooser" : "practice");
        // Both rounds use the same key, so without this the second could pass on rows left by the
        // first.
        EXPECT_TRUE(dbs.work.Execute("DELETE FROM 测试表").ok());
        const std::string node = "K_法规_章节练习_第一章_0";
        EXPECT_EQ(chooser ? papers::Zjsjts(ctx, node) : papers::Zjsjlx(ctx, node), key);
        r = Rows(sql, {key, std::to_string(a3)})[0];
        EXPECT_EQ(r[0], b[0]);
        EXPECT_EQ(r[2], b[2]);
        EXPECT_EQ(r[3].asInt(), 1);
        EXPECT_EQ(r[4].asText(), "Z");
        EXPECT_EQ(r[6].asText(), "");
        if (chooser)
            EXPECT_EQ(r[5].asInt(), 6);
        else
            EXPECT_TRUE(r[5].isNull());
        EXPECT_EQ(Rows(sql, {key, std::to_string(plain)})[0][0].asText(), "单项选择题");
    }
}

TEST_F(ClassifiedPaperTest, APaperWhoseRowsWereDeletedIsRebuiltFromItsKey) {
    Add("第一章", "单项选择题", 1);
    Add("第一章", "判断题", 2);
    const std::string key = papers::Zjsjlx(ctx, "K_法规_章节练习_第一章_4");
    EXPECT_TRUE(dbs.work.Execute("INSERT INTO 最近试卷表 (试卷名称) VALUES (?)", {key}).ok());
    papers::PaperPanel panel;
    prompt.yesNoAnswers = {true};
    papers::buttscsysj_MouseDown(ctx, panel);
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表"), 0);

    // The key is all that is left to rebuild from; subject, category and chapter must be read back
    // out of it. The recent entry must neither vanish nor be doubled.
    session.paperKey = key;
    papers::ZjsjZj(ctx);
    EXPECT_EQ(PaperIds(key).size(), 2u);
    EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表 WHERE 试卷名称 = ?", {key}), 1);
}

}  // namespace
}  // namespace tavlen::testing

/*
 * Drives the button handlers that compose papers by star, essential mark, error count, keyword,
 * redo, chapter and practice state. A test queues the user's answers in prompt, sets subject,
 * category and chapters on the panel and calls a handler, which picks questions from the bank by
 * the card's records in xjjhb or stgjb or by stem text. The result is then read back through the
 * paper key, the messages, the list in 试卷表 and the serial. The serial ends most keys, so the
 * expected keys depend on the order of calls within a test.
 */
#include "papers/criteria_paper.h"

#include "common/settings/ini_file.h"
#include "papers_fixture.h"

namespace tavlen::testing {
namespace {

using papers::PaperPanel;
using Ids = std::vector<std::string>;

// Subject 法规: 1..4 单项选择题 (1, 2 第一章 / 3, 4 第二章; 4 in category 历年真题), 5..6
// 判断题 第一章; subject 实务: 7.
class CriteriaPaperTest : public PapersTest {
  protected:
    CriteriaPaperTest() {
        const std::vector<
            std::tuple<std::string, std::string, std::string, std::string, std::string>>
            rows = {{"法规", "章节练习", "第一章", "单项选择题", "关于ETF的规定"},
                    {"法规", "章节练习", "第一章", "单项选择题", "2011年ETF第1条"},
                    {"法规", "章节练习", "第二章", "单项选择题", "比例为50%以上"},
                    {"法规", "历年真题", "第二章", "单项选择题", "a_b 与 他说'好'"},
                    {"法规", "章节练习", "第一章", "判断题", "ETF_x"},
                    {"法规", "章节练习", "第一章", "判断题", "其他"},
                    {"实务", "章节练习", "第一章", "单项选择题", "ETF"}};
        // The bank numbers questions in the order they are added, and the tests name them by these
        // ids, so a row inserted in the middle would shift the expected lists.
        for (const auto& [subject, category, chapter, kind, stem] : rows) {
            auto q = Question(subject, category, chapter, kind);
            q.stem = stem;
            bank.Add(q);
        }
        // A quota of 50 is far above the bank's size, so it cuts nothing off unless a test sets
        // smaller ones.
        SetKinds({{2, "单项选择题", "50", "1"}, {4, "判断题", "50", "1"}});
        panel.subject = "法规";
        panel.category = "章节练习";
        EXPECT_TRUE(common::IniWrite(ctx.IniPath(), "xhqset", "zdz4", "0").ok());
    }
    // The three numbers feed different handlers: xj is the star count, jh the essential mark and
    // cc the error count. bs is passed as text, which lets a test store something that is not a
    // question id.
    void Mark(const std::string& card, const std::string& bs, int xj, int jh, int cc,
              const std::string& subject = "法规") {
        EXPECT_TRUE(
            dbs.work
                .Execute("INSERT INTO xjjhb (bs, km, kh, xj, jh, cc) VALUES (?, ?, ?, ?, ?, ?)",
                         {bs, subject, card, xj, jh, cc})
                .ok());
    }
    int Serial() { return papers::ReadPaperSerial(ctx.IniPath()); }
    std::int64_t Listed() { return Count("SELECT count(*) FROM 试卷表"); }
    std::int64_t Scratch() { return Count("SELECT count(*) FROM 测试表 WHERE 卷号 = '临时试卷'"); }

    PaperPanel panel;
};

TEST_F(CriteriaPaperTest, CountConditionsAreAnOperatorAndAWholeNumber) {
    struct Case {
        std::string text;
        std::optional<std::string> parsed;
    };
    for (const Case& c : std::vector<Case>{{"", ">=1"},
                                           {"<2", "<2"},
                                           {"=3", "=3"},
                                           {">=10", ">=10"},
                                           {"<>0", "<>0"},
                                           {"2", std::nullopt},
                                           {">", std::nullopt},
                                           {">x", std::nullopt},
                                           {"=>1", std::nullopt},
                                           {">-1", std::nullopt},
                                           {">1 or 1=1", std::nullopt},
                                           // blanks around the operator and the number
                                           {">1 ", ">1"},
                                           {"> 1", ">1"},
                                           {" <= 2 ", "<=2"},
                                           {"   ", ">=1"},
                                           {"> =1", std::nullopt},
                                           {">1 1", std::nullopt}}) {
        // The parsed condition is compared through Text(), which drops blanks: "> 1" becomes ">1".
        // Empty or blank input means ">=1", while a split operator such as "> =1" is refused.
        const auto p = papers::ParseCountCondition(c.text);
        EXPECT_EQ(p ? std::optional<std::string>(p->Text()) : std::nullopt, c.parsed) << c.text;
    }
}

TEST_F(CriteriaPaperTest, StarInputIsCheckedBeforeAnythingIsComposed) {
    struct Case {
        std::optional<std::string> input;
        std::string message;
    };
    // Cancelling and entering nothing get the same message; a number outside 1 to 5 and a text
    // that is no number share the other.
    for (const Case& c :
         std::vector<Case>{{std::nullopt, "未输入星级！"},
                           {"", "未输入星级！"},
                           {"6", "请输入数字1至5中的任意一个数字来表示试题的星级!"},
                           {"0", "请输入数字1至5中的任意一个数字来表示试题的星级!"},
                           {"abc", "请输入数字1至5中的任意一个数字来表示试题的星级!"}}) {
        prompt.messages.clear();
        prompt.inputAnswers = {c.input};
        papers::XPButton9_Click(ctx, panel);
        ASSERT_EQ(prompt.messages.size(), 2u) << c.input.value_or("(cancel)");
        EXPECT_EQ(prompt.messages[1], c.message);
        // A refused input must also leave the panel usable, so a handler that disables it has to
        // enable it again on its early exits.
        EXPECT_TRUE(panel.enabled);
    }
    EXPECT_EQ(Serial(), 0);
    EXPECT_EQ(Listed(), 0);
}

TEST_F(CriteriaPaperTest, OnlyTheCardsOwnStarsSelectAndStaleMarksAreCleared) {
    Mark("card01", "2", 3, 0, 0);
    Mark("card01", "5", 3, 1, 0);
    Mark("card01", "6", 2, 0, 0);
    Mark("card02", "1", 3, 0, 0);  // another card
    Mark("card01", "x", 3, 0, 0);  // not a question id
    EXPECT_TRUE(dbs.bank.Execute("UPDATE 题库表 SET 星级 = '3' WHERE 标识 = 3")
                    .ok());  // a previous run's mark
    // The leading blank checks that the input is trimmed: the key below contains "3星" without it.
    prompt.inputAnswers = {" 3"};
    papers::XPButton9_Click(ctx, panel);
    const std::string key = "星级试卷_(3星)法规1";
    // Of the five marks only 2 and 5 are left: 6 has 2 stars, 1 belongs to the other card and "x"
    // matches no question. Question 3 carries only the old value in 题库表, which must be cleared
    // before the card's marks are copied in.
    EXPECT_EQ(PaperIds(key), (Ids{"2", "5"}));
    EXPECT_EQ(prompt.messages.back(), "按试题星级组卷完成!");
    EXPECT_EQ(Count("SELECT count(*) FROM 试卷表 WHERE 试卷名称 = '(3星)法规1' AND 试卷类别 = "
                    "'星级试卷'"),
              1);
    // 试卷表 keeps type and name apart, while the deletion list holds them joined by "_" as the full
    // key.
    EXPECT_EQ(panel.deletionList, Ids{key});
    EXPECT_EQ(session.composedPaperKey, key);
    EXPECT_EQ(Scratch(), 0);

    // Essential marks under the chapter condition 第一章.
    panel.chosenChapters = {"第一章"};
    papers::XPButton11_Click(ctx, panel);
    EXPECT_EQ(PaperIds("精华试卷_(精华)法规2"), (Ids{"5"}));
}

TEST_F(CriteriaPaperTest, WithoutACategoryNothingIsComposed) {
    Mark("card01", "1", 0, 1, 0);
    // A single blank counts as no category. This refusal shows up in the status line and the alert
    // flag and opens no message box.
    panel.category = " ";
    papers::XPButton11_Click(ctx, panel);
    EXPECT_EQ(panel.status, "请选择类别！");
    EXPECT_TRUE(panel.categoryAlert);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(Serial(), 0);

    panel.category = "章节练习";
    papers::XPButton11_Click(ctx, panel);
    EXPECT_FALSE(panel.categoryAlert);
    // The paper ends in 1, so the refused attempt before it used up no serial.
    EXPECT_EQ(PaperIds("精华试卷_(精华)法规1"), (Ids{"1"}));
}

TEST_F(CriteriaPaperTest, ErrorCountPapersFollowTheCondition) {
    Mark("card01", "1", 0, 0, 1);
    Mark("card01", "3", 0, 0, 2);
    Mark("card01", "5", 0, 0, 4);
    // The other card's count of 9 would satisfy both ">=1" and ">=2", so question 2 would turn up
    // in the papers below if the card were not part of the selection.
    Mark("card02", "2", 0, 0, 9);
    prompt.inputAnswers = {""};
    papers::XPButton14_Click(ctx, panel);
    EXPECT_EQ(PaperIds("错次试卷_(错次>=1)法规1"), (Ids{"1", "3", "5"}));

    prompt.inputAnswers = {">=2"};
    papers::XPButton14_Click(ctx, panel);
    EXPECT_EQ(PaperIds("错次试卷_(错次>=2)法规2"), (Ids{"3", "5"}));

    prompt.messages.clear();
    // The counts are 1, 2 and 4, so "=3" is a valid condition that finds nothing. It gets a
    // different message from the malformed "=>1" further down.
    prompt.inputAnswers = {"=3"};
    papers::XPButton14_Click(ctx, panel);
    EXPECT_EQ(prompt.messages.back(),
              "没有此错误次数的试题,请检查或修改条件!\r\n\r\n(格式如 >1 ,<2 ,=3 即符号加次数)");
    EXPECT_EQ(Serial(), 2);  // none found: no serial step
    EXPECT_EQ(Scratch(), 0);

    prompt.messages.clear();
    prompt.inputAnswers = {"=>1"};
    papers::XPButton14_Click(ctx, panel);
    EXPECT_EQ(prompt.messages.back(), "请按照指定格式输入错题次数!");
}

TEST_F(CriteriaPaperTest, AllWrongPaperOfExcludedKindsIsNeitherListedNorOpened) {
    // Question 5 is marked before 2, yet the paper lists 2 first, because 单项选择题 comes before 判断题.
    Mark("card01", "5", 0, 0, 1);
    Mark("card01", "2", 0, 0, 1);
    panel.category.clear();  // not needed here
    papers::XPButton2_Click(ctx, panel);
    const std::string key = "错次试卷_(错题试卷)法规1";
    EXPECT_EQ(PaperIds(key), (Ids{"2", "5"}));
    EXPECT_EQ(prompt.messages.back(), "（法规）所有错题组卷完成!");

    SetKinds({{2, "单项选择题", "50", "0"}, {4, "判断题", "50", "0"}});
    // Key and status hold values from before the call. The finishing step announces an all-wrong
    // paper even with 0 questions, so the handler has to put both back when it drops the empty
    // paper.
    session.composedPaperKey = key;
    panel.status = "上次的状态";
    papers::XPButton2_Click(ctx, panel);
    EXPECT_EQ(prompt.messages.back(), "没有做错的试题!");
    EXPECT_EQ(panel.status, "上次的状态");  // no "已生成!共 0 题!" for the paper rolled back
    EXPECT_EQ(Listed(), 1);
    EXPECT_EQ(session.composedPaperKey, key);
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表 WHERE 卷号 <> ?", {key}), 0);
}

TEST_F(CriteriaPaperTest, KeywordsAreFoundAsPlainTextInTheDecipheredStems) {
    struct Case {
        std::string keyword;
        Ids ids;
    };
    int serial = 0;
    // "%" and "_" would match far more if they worked as SQL wildcards, and the quotes in '好'
    // would break a pasted statement. Question 4 belongs to 历年真题 while the panel shows 章节练习, so
    // the category is required but does not narrow the hits.
    for (const Case& c : std::vector<Case>{{"ETF", {"1", "2", "5"}},  // "2011年ETF第1条" too
                                           {"%", {"3"}},
                                           {"_", {"4", "5"}},
                                           {"'好'", {"4"}}}) {
        prompt.inputAnswers = {c.keyword};
        // The stems are stored enciphered, so the handler needs the codec to read them before it
        // can search.
        papers::XPButton8_Click(ctx, panel, bank.codec());
        ++serial;
        const std::string n = std::to_string(serial);
        EXPECT_EQ(PaperIds("知识点试卷_(关键字-" + c.keyword + ")法规" + n), c.ids) << c.keyword;
        EXPECT_EQ(panel.status, "章节练习-(关键字-" + c.keyword + ")" + n + "已生成!");
        EXPECT_EQ(prompt.messages.back(), panel.status);
    }
    // Under the chapter condition only the hits of the chosen chapters are taken.
    panel.chosenChapters = {"第二章"};
    prompt.inputAnswers = {"_"};
    papers::XPButton8_Click(ctx, panel, bank.codec());
    // Question 5 also contains "_" but lies in 第一章, so only 4 is left.
    EXPECT_EQ(PaperIds("知识点试卷_(关键字-_)法规5"), (Ids{"4"}));
}

TEST_F(CriteriaPaperTest, AKeywordFoundNowhereLeavesNothingAndKeepsTheSerial) {
    prompt.inputAnswers = {"不存在"};
    papers::XPButton8_Click(ctx, panel, bank.codec());
    EXPECT_EQ(prompt.messages.back(), "(不存在)--此知识点在题库中未找到或您输入的词汇不正确!");
    EXPECT_EQ(panel.status, "此知识点在题库中不存在!");
    // The serial moves on only when a paper comes about, so a failed search leaves no gap in the
    // numbering.
    EXPECT_EQ(Serial(), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表"), 0);
    EXPECT_TRUE(panel.enabled);

    prompt.inputAnswers = {""};
    papers::XPButton8_Click(ctx, panel, bank.codec());
    EXPECT_EQ(prompt.messages.back(), "未输入任何知识点内容！");
}

TEST_F(CriteriaPaperTest, TheRedoPaperIsComposedAnewForTheChosenCategories) {
    Mark("card01", "1", 0, 0, 1);
    Mark("card01", "4", 0, 0, 2);
    Mark("card01", "5", 0, 0, 1);
    panel.chosenChapters = {"第二章"};  // not applied to the redo paper
    const std::string key = "错题试卷_(错题试卷)法规0";
    // The redo key ends in a fixed 0 and not in a serial, so the second round meets the paper of
    // the first. It must replace it: the same two questions and still one list entry.
    for (int round = 0; round < 2; ++round) {
        papers::CmdCtcz(ctx, panel, "法规", {"章节练习"});
        // Question 4 was answered wrongly too, but it belongs to 历年真题 and joins only once that
        // category is chosen below.
        EXPECT_EQ(PaperIds(key), (Ids{"1", "5"}));
        EXPECT_EQ(prompt.messages.back(),
                  "当前选择的科目（法规）所选类别下共有 2 "
                  "道做错过的试题，\r\n\r\n点击[确定]将打开此错题试卷！");
    }
    EXPECT_EQ(Listed(), 1);
    EXPECT_EQ(session.composedPaperKey, key);

    papers::CmdCtcz(ctx, panel, "法规", {"章节练习", "历年真题"});
    EXPECT_EQ(PaperIds(key), (Ids{"1", "4", "5"}));

    session.composedPaperKey.clear();
    papers::CmdCtcz(ctx, panel, "法规", {"模拟试卷"});
    EXPECT_EQ(prompt.messages.back(), "当前选择的科目（法规）所选类别下没有做错的试题！");
    EXPECT_EQ(session.composedPaperKey, "");
    // The old redo paper leaves the list even when the new choice finds nothing, so no entry
    // remains that would not match the chosen categories.
    EXPECT_EQ(Listed(), 0);
}

TEST_F(CriteriaPaperTest, EveryChapterGetsItsPaperInARandomOrderWithinTheKind) {
    SetKinds({{2, "单项选择题", "1", "0"}, {4, "判断题", "1", "1"}});  // "章节" ignores ts
    // Chapters in list order: 第二章 (历年真题), 第一章, 第二章 (章节练习); the second draws
    // the reversed order of its four questions 1, 2, 5, 6.
    random.permutations = {{1, 2}, {4, 3, 2, 1}, {1}};
    prompt.yesNoAnswers = {true};
    papers::XPbutton1_Click(ctx, panel);
    EXPECT_EQ(prompt.messages.back(), "所有章节试卷已生成完毕！");
    // Here the serial counts chapters and not papers: it reaches 3 although only one paper is
    // listed, which is why that paper ends in 2.
    EXPECT_EQ(Serial(), 3);
    EXPECT_EQ(Listed(), 1);  // the 第二章 papers hold no question of an included kind
    // The reversed draw places 6 before 5, and both precede 2 and 1, which drop out because their
    // kind has tf "0". The quota of 1 does not limit the two 判断题.
    EXPECT_EQ(PaperIds("综合试卷_法规第一章2"), (Ids{"6", "5"}));
    EXPECT_EQ(Scratch(), 0);
    EXPECT_TRUE(panel.enabled);

    // Answering no ends the run before any chapter is numbered, so the serial stays at 3.
    prompt.yesNoAnswers = {false};
    papers::XPbutton1_Click(ctx, panel);
    EXPECT_EQ(Serial(), 3);

    panel.category.clear();
    papers::XPbutton1_Click(ctx, panel);
    EXPECT_EQ(prompt.messages.back(), "类别项目未选择或为空，无法进行！");
}

TEST_F(CriteriaPaperTest, PracticeStatePapersTakeTheCardsQuestionsInThatState) {
    SetKinds({{2, "单项选择题", "2", "1"}, {4, "判断题", "2", "1"}});
    const std::vector<std::tuple<std::string, std::string, std::string, std::string, std::string>>
        records = {{"card01", "5", "1", "", ""},           {"card01", "2", "1", "", ""},
                   {"card02", "1", "1", "注", "尚未掌握"}, {"card01", "3", "0", "注", ""},
                   {"card01", "1", "0", "", ""},           {"card01", "6", "0", "", "尚未掌握"}};
    // mark, note and class fill biaoji, bj and fl, one column for each of the first three states
    // tested. The card02 record has all of them set, so question 1 would appear in each of those
    // papers if cards were mixed up.
    for (const auto& [card, bs, mark, note, cls] : records)
        EXPECT_TRUE(
            dbs.work
                .Execute("INSERT INTO xjjhb (kh, km, bs, biaoji, bj, fl) VALUES (?, '法规', "
                         "?, ?, ?, ?)",
                         {card, bs, mark, note, cls})
                .ok());
    // Question 1 counts as done for card01 and question 2 only for card02, so 2 must still appear
    // in card01's 从未做过 paper.
    for (const auto& [card, bs] :
         std::vector<std::pair<std::string, std::string>>{{"card01", "1"}, {"card02", "2"}})
        EXPECT_TRUE(dbs.work
                        .Execute("INSERT INTO stgjb (kh, km, bs, rq, da) VALUES (?, '法规', ?, "
                                 "'2024-01-01 00:00:00', 'A')",
                                 {card, bs})
                        .ok());
    struct Case {
        std::string state;
        std::vector<std::string> chapters;
        Ids ids;
    };
    int serial = 0;
    // With a quota of 2 per kind, 从未做过 takes 2 and 3, then 5 and 6. Once 第一章 is chosen, 3 drops
    // out after the quota was applied and nothing moves up in its place, which leaves 2, 5 and 6.
    for (const Case& c : std::vector<Case>{{"已经标记", {}, {"2", "5"}},
                                           {"已经批注", {}, {"3"}},
                                           {"尚未掌握", {}, {"6"}},
                                           {"从未做过", {}, {"2", "3", "5", "6"}},
                                           // 3 counts against the quota, outside 第一章
                                           {"从未做过", {"第一章"}, {"2", "5", "6"}}}) {
        panel.chosenChapters = c.chapters;
        // The callback stands in for the dialog in which the user picks a state: the handler calls
        // it with the panel and then reads practiceState.
        papers::cmdscflsj_Click(ctx, panel, [&](PaperPanel& p) { p.practiceState = c.state; });
        const std::string key = "细分试卷_(" + c.state + ")法规" + std::to_string(++serial);
        EXPECT_EQ(PaperIds(key), c.ids) << c.state;
        EXPECT_EQ(prompt.messages.back(), "按做题情况生成(细分试卷)完成!");
    }

    panel.chosenChapters.clear();
    // Takes the mark off each record, so a valid state finds no question; the handler has to say
    // so and leave the serial alone.
    EXPECT_TRUE(dbs.work.Execute("UPDATE xjjhb SET biaoji = '0'").ok());
    papers::cmdscflsj_Click(ctx, panel, [](PaperPanel& p) { p.practiceState = "已经标记"; });
    EXPECT_EQ(prompt.messages.back(), "此条件下没有分类为 已经标记 的试题!");
    EXPECT_EQ(Serial(), serial);

    papers::cmdscflsj_Click(ctx, panel, [](PaperPanel& p) { p.practiceState = "别的"; });
    EXPECT_EQ(prompt.messages.back(), "未选择细分试卷类型！");
    const size_t shown = prompt.messages.size();
    // An empty state means that nothing was chosen, so the handler ends without a message, whereas
    // the unknown state before it was answered with one.
    papers::cmdscflsj_Click(ctx, panel, [](PaperPanel& p) { p.practiceState.clear(); });
    EXPECT_EQ(prompt.messages.size(), shown);
    EXPECT_EQ(Serial(), serial);
    EXPECT_TRUE(panel.enabled);
}

}  // namespace
}  // namespace tavlen::testing

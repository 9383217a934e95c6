/*
 * Checks the finishing stage that turns scratch rows into a paper. A collector leaves rows under
 * 卷号 '临时试卷'; SJZL2, or SJZL2_ctcz for the redo dialog, then walks the kinds set by SetKinds, moves
 * rows over to a key built from rule, extra text, names and serial, and clears the scratch. It
 * returns the number of questions and, depending on the rule, announces the paper through
 * panel.status and session.composedPaperKey. papers::Composition wraps the whole sequence, so that
 * a run that is not committed leaves nothing behind.
 */
#include "papers/composition.h"

#include <functional>

#include "common/settings/ini_file.h"
#include "papers/classified_paper.h"
#include "papers/criteria_paper.h"
#include "papers/smart_paper.h"
#include "papers_fixture.h"

namespace tavlen::testing {
namespace {

using papers::PaperPanel;

class CompositionTest : public PapersTest {
  protected:
    // Scratch rows of one kind, numbered on from `first` (the collector's order).
    void AddScratch(const std::string& kind, int count, int first, const std::string& idPrefix) {
        // The kind goes into 单多判, while 题型 holds the subject, which is why the final rows are
        // expected to show 法规 there. The tag is built with an explicit length of 3, because a
        // plain C string would end at its embedded zero byte and hide a truncated copy.
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(
                dbs.work
                    .Execute("INSERT INTO 测试表 (题号, 题型, 正确项, 卷号, 标识, 单多判, 标签) "
                             "VALUES (?, '法规', 'A', '临时试卷', ?, ?, ?)",
                             {first + i, idPrefix + std::to_string(i + 1), kind,
                              platform::db::Value::Blob(std::string("t\0g", 3))})
                    .ok());
    }
    PaperPanel panel;
    // The chapter ends up in the key only under the rule 章节, and the practice class only under 分类;
    // the other rules leave them out.
    papers::RuleNames names{.subject = "法规", .chapter = "第一章", .practiceClass = "尚未掌握"};
};

TEST_F(CompositionTest, QuotasOfTheIncludedKindsNumberThePaperOnAcrossTheKinds) {
    // Each entry is id, kind, ts (the quota) and tf (whether the kind is included). The ids are
    // given out of order on purpose, so that the paper's order has to come from sorting by id.
    SetKinds({{4, "判断题", "2", "1"}, {2, "单项选择题", "2", "1"}, {3, "多项选择题", "2", "1"}});
    AddScratch("单项选择题", 3, 1, "s");
    AddScratch("判断题", 2, 10, "j");
    const auto n = papers::SJZL2(ctx, panel, "临时试卷", "3", 7, "星级", names);
    ASSERT_TRUE(n) << n.error();
    // Two of the three single-choice rows fit the quota of 2, none exist for the second kind, and
    // both 判断题 rows follow: 2 + 0 + 2. The surplus s3 must be dropped with the scratch.
    EXPECT_EQ(*n, 4);
    const std::string key = "星级试卷_(3星)法规7";
    // txsetb id order: 单项选择题 (2), 多项选择题 (3, no rows), 判断题 (4).
    EXPECT_EQ(PaperIds(key), (std::vector<std::string>{"s1", "s2", "j1", "j2"}));
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表 WHERE 卷号 = '临时试卷'"), 0);
    EXPECT_EQ(panel.status, key + "已生成!共 4 题!");
    EXPECT_EQ(session.composedPaperKey, key);
    // No texts and no page reach the final rows; tag and kind order do.
    const auto r =
        Rows("SELECT 题目, 页码, 标签, 题型排序, 题型 FROM 测试表 WHERE 卷号 = ? AND 标识 = 'j1'",
             {key});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0][0].isNull());
    EXPECT_TRUE(r[0][1].isNull());
    EXPECT_EQ(r[0][2], platform::db::Value::Blob(std::string("t\0g", 3)));
    EXPECT_EQ(r[0][3].asInt(), 3);  // 判断题 is third in 序列
    EXPECT_EQ(r[0][4].asText(), "法规");
}

TEST_F(CompositionTest, KindSettingsDecideWhatEachKindContributes) {
    SetKinds({{2, "单项选择题", "0", "1"}, {3, "多项选择题", "2", "0"}, {4, "判断题", "2.5", "1"}});
    auto scratch = [&] {
        AddScratch("单项选择题", 2, 1, "s");
        AddScratch("多项选择题", 3, 5, "m");
        AddScratch("判断题", 4, 10, "j");
    };
    // Each finishing call uses up the scratch rows, including those it does not take, so the set
    // has to be filled again before the second call.
    scratch();
    // ts "0": none; tf "0": none; ts "2.5" rounds to 2 (halves to even).
    EXPECT_EQ(papers::SJZL2(ctx, panel, "临时试卷", "", 1, "精华", names).value_or(-1), 2);
    EXPECT_EQ(PaperIds("精华试卷_(精华)法规1"), (std::vector<std::string>{"j1", "j2"}));

    // The redo dialog walks every kind, tf or not.
    scratch();
    EXPECT_EQ(papers::SJZL2_ctcz(ctx, panel, "临时试卷", "", 0, "错题重做", names).value_or(-1), 4);
    // 多项选择题 now gives 2 although its tf is "0", while 单项选择题 still gives none because a quota of 0
    // holds here too.
    EXPECT_EQ(PaperIds("错题试卷_(错题试卷)法规0"),
              (std::vector<std::string>{"m1", "m2", "j1", "j2"}));
}

TEST_F(CompositionTest, TheRedoFinishingWalksAtMostTwentyKinds) {
    std::vector<std::tuple<int, std::string, std::string, std::string>> kinds;
    std::vector<std::string> expected;
    for (int i = 1; i <= 21; ++i) {
        const std::string kind = "题型" + std::to_string(i);
        // With tf "0" for each kind SJZL2 would take nothing, so the rows found below can only
        // come from the redo walk, which ignores that flag.
        kinds.emplace_back(i, kind, "1", "0");
        AddScratch(kind, 1, i, kind + "_");
        if (i <= 20) expected.push_back(kind + "_1");
    }
    SetKinds(kinds);
    EXPECT_EQ(papers::SJZL2_ctcz(ctx, panel, "临时试卷", "", 0, "错题重做", names).value_or(-1),
              20);
    EXPECT_EQ(PaperIds("错题试卷_(错题试卷)法规0"), expected);
    // The row of the 21st kind is discarded with the rest of the scratch, not left for the next
    // composition.
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表 WHERE 卷号 = '临时试卷'"), 0);
}

TEST_F(CompositionTest, AChapterPaperTakesEveryScratchQuestionOfTheIncludedKinds) {
    // The quotas 1 and 0 are set to be ignored by the rule 章节: all three single-choice rows and
    // the one 判断题 row come through, giving 4, while tf "0" still keeps 'e' out.
    SetKinds({{2, "单项选择题", "1", "1"}, {4, "判断题", "0", "1"}, {3, "多项选择题", "5", "0"}});
    // The collector's order (a permutation) is the 题号 of the scratch rows.
    EXPECT_TRUE(
        dbs.work
            .Execute("INSERT INTO 测试表 (题号, 卷号, 标识, 单多判) VALUES (3, '临时试卷', 'a', "
                     "'单项选择题'), "
                     "(1, '临时试卷', 'b', '单项选择题'), (2, '临时试卷', 'c', '单项选择题'), "
                     "(4, '临时试卷', 'd', '判断题'), (5, '临时试卷', 'e', '多项选择题')")
            .ok());
    EXPECT_EQ(papers::SJZL2(ctx, panel, "临时试卷", "", 9, "章节", names).value_or(-1), 4);
    EXPECT_EQ(PaperIds("综合试卷_法规第一章9"), (std::vector<std::string>{"b", "c", "a", "d"}));
    EXPECT_EQ(panel.status, "");  // the chapter composer reports itself
    EXPECT_EQ(session.composedPaperKey, "");
}

TEST_F(CompositionTest, ACompoundQuestionsKeyIsItsSubQuestionKeysJoined) {
    SetKinds({{7, "A3型题", "5", "1"}});
    TestQuestion parent = Question("法规", "类", "第一章", "A3型题");
    parent.key = "X";
    const auto id = AddQuestion(parent);
    // The keys are added out of alphabetical order, so "A,C,B" shows that they are joined in
    // stored order and not sorted. The parent's own "X" must lose to them in the paper and in the
    // bank.
    for (const char* k : {"A", "C", "B"}) {
        TestQuestion sub = Question("法规", "类", "第一章", "单项选择题");
        sub.key = k;
        bank.AddSub(id, sub);
    }
    EXPECT_TRUE(dbs.work
                    .Execute("INSERT INTO 测试表 (题号, 卷号, 标识, 单多判, 正确项) VALUES (1, "
                             "'临时试卷', ?, 'A3型题', "
                             "'X')",
                             {std::to_string(id)})
                    .ok());
    EXPECT_TRUE(papers::SJZL2(ctx, panel, "临时试卷", "", 1, "自定", names).ok());
    EXPECT_EQ(
        Rows("SELECT 正确项 FROM 测试表 WHERE 卷号 = '综合试卷_(智能组卷)法规1'")[0][0].asText(),
        "A,C,B");
    EXPECT_EQ(
        dbs.bank.QueryValue("SELECT 正确项 FROM 题库表 WHERE 标识 = ?", {id}).value()->asText(),
        "A,C,B");
    // A question without sub-questions keeps its key.
    EXPECT_EQ(papers::JoinSubQuestionAnswers(dbs.bank, "999").value_or("<failed>"), "");
    // A text that is not a number counts as an id without sub-questions, not as an error; value_or
    // would turn an error into "<failed>".
    EXPECT_EQ(papers::JoinSubQuestionAnswers(dbs.bank, "abc").value_or("<failed>"), "");
}

// The bank is written once at most per composition: the joined keys of compound questions and the
// mark copy share one commit, and keys that are stored already are not written at all.
TEST_F(CompositionTest, AComposedPaperCommitsTheBankOnceAtMost) {
    SetKinds({{2, "单项选择题", "5", "1"}, {7, "A3型题", "5", "1"}});
    // Three rounds with one compound and one single question each give the 6 questions expected of
    // the smart paper, and each question also gets 3 stars for the star paper.
    for (int i = 0; i < 3; ++i) {
        TestQuestion parent = Question("法规", "章节练习", "第一章", "A3型题");
        parent.key = "stale";
        const auto id = AddQuestion(parent);
        for (const char* k : {"A", "B"}) {
            TestQuestion sub = Question("法规", "章节练习", "第一章", "单项选择题");
            sub.key = k;
            bank.AddSub(id, sub);
        }
        const auto single = AddQuestion(Question("法规", "章节练习", "第一章", "单项选择题"));
        ASSERT_TRUE(
            dbs.work.Execute("INSERT INTO xjjhb (bs, km, kh, xj) VALUES (?, '法规', "
                             "'card01', 3), (?, '法规', 'card01', 3)",
                             {std::to_string(id), std::to_string(single)}));
    }
    ASSERT_TRUE(common::IniWrite(ctx.IniPath(), "xhqset", "zdz4", "0").ok());
    session.cardNumber = "card01";
    panel.subject = "法规";
    panel.category = "章节练习";
    int commits = 0;
    dbs.bank.OnCommit([&] { ++commits; });
    struct Case {
        const char* what;
        std::function<void()> compose;
        int bankCommits;
    };
    // The order of the cases matters: the first stores the joined keys, which is why the second
    // needs no bank write and the third commits only once for its mark copy.
    const Case cases[] = {
        {"a smart paper with stale compound keys",
         [&] { ASSERT_EQ(papers::SCSJ(ctx, panel).value_or(-1), 6); }, 1},
        {"the same paper again: the keys are stored",
         [&] { ASSERT_TRUE(papers::SCSJ(ctx, panel)); }, 0},
        {"a star paper: the mark copy and the keys",
         [&] {
             prompt.inputAnswers = {"3"};
             papers::XPButton9_Click(ctx, panel);
             ASSERT_EQ(prompt.messages.back(), "按试题星级组卷完成!");
         },
         1},
        {"a classified paper",
         [&] {
             // Makes the keys outdated again, so the classified paper has something to write. This
             // update commits as well, so the counter is reset after it.
             ASSERT_TRUE(dbs.bank.Execute("UPDATE 题库表 SET 正确项 = 'stale'"));
             commits = 0;
             ASSERT_FALSE(papers::Zjsj2(ctx, "K_法规_章节练习_第一章_1").empty());
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        commits = 0;
        c.compose();
        EXPECT_EQ(commits, c.bankCommits);
    }
    // The hook refers to the local counter, while dbs belongs to the fixture and outlives this
    // body, so it is removed before the counter goes out of scope.
    dbs.bank.OnCommit({});
    EXPECT_EQ(
        dbs.bank
            .QueryValue("SELECT count(*) FROM 题库表 WHERE 单多判 = 'A3型题' AND 正确项 = 'A,B'")
            .value()
            ->asInt(),
        3);
}

TEST_F(CompositionTest, ReportsAndComposedKeyByRule) {
    SetKinds({{2, "单项选择题", "2", "0"}});
    AddScratch("单项选择题", 2, 1, "s");
    // A recognisable old value shows whether a call left the key alone or overwrote it; an empty
    // one could not tell "untouched" from "cleared".
    session.composedPaperKey = "earlier";
    // No included kind: nothing written, scratch gone, no report for a criteria paper...
    EXPECT_EQ(papers::SJZL2(ctx, panel, "临时试卷", "3", 1, "星级", names).value_or(-1), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表"), 0);
    EXPECT_EQ(panel.status, "");
    EXPECT_EQ(session.composedPaperKey, "earlier");
    // ...but always for the all-wrong paper.
    EXPECT_EQ(papers::SJZL2(ctx, panel, "临时试卷", "", 2, "错题试卷", names).value_or(-1), 0);
    // The rule 错题试卷 files its paper under 错次试卷, with the rule's name only in the brackets, and
    // announces it even at 0 questions. A caller that then drops such a paper has to deal with the
    // status and key set here.
    EXPECT_EQ(panel.status, "错次试卷_(错题试卷)法规2已生成!共 0 题!");
    EXPECT_EQ(session.composedPaperKey, "错次试卷_(错题试卷)法规2");
    // The redo finishing never reports a practice-state paper, and reports criteria papers
    // also with no row.
    panel.status.clear();
    EXPECT_TRUE(papers::SJZL2_ctcz(ctx, panel, "临时试卷", "", 3, "分类", names).ok());
    EXPECT_EQ(panel.status, "");
    SetKinds({{2, "单项选择题", "0", "1"}});
    EXPECT_TRUE(papers::SJZL2_ctcz(ctx, panel, "临时试卷", "", 4, "精华", names).ok());
    EXPECT_EQ(panel.status, "精华试卷_(精华)法规4已生成!共 0 题!");
}

TEST_F(CompositionTest, EveryCriteriaAndPracticeStatePaperWithRowsIsAnnounced) {
    SetKinds({{2, "单项选择题", "5", "1"}});
    const struct {
        const char* rule;
        const char* extra;
        const char* key;
    } cases[] = {
        {"星级", "3", "星级试卷_(3星)法规5"},
        {"精华", "", "精华试卷_(精华)法规5"},
        {"关键字", "税", "知识点试卷_(关键字-税)法规5"},
        {"错次", ">=1", "错次试卷_(错次>=1)法规5"},
        {"分类", "", "细分试卷_(尚未掌握)法规5"},
        {"自定", "", ""},  // a smart paper is announced by its composer, not here
        {"章节", "", ""},
    };
    // An empty key in the table means that the rule must stay silent although it returns 2
    // questions like the others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_TRUE(dbs.work.Execute("DELETE FROM 测试表").ok());
        // Status and key are emptied for each case, since a rule that announces nothing would
        // otherwise seem to have set the previous case's values.
        panel.status.clear();
        session.composedPaperKey.clear();
        AddScratch("单项选择题", 2, 1, "s");
        ASSERT_EQ(papers::SJZL2(ctx, panel, "临时试卷", c.extra, 5, c.rule, names).value_or(-1), 2);
        const std::string key = c.key;
        EXPECT_EQ(panel.status, key.empty() ? "" : key + "已生成!共 2 题!");
        EXPECT_EQ(session.composedPaperKey, key);
    }
}

TEST_F(CompositionTest, ACompositionClearsLeftoversAndLeavesNothingWhenItFails) {
    SetKinds({{2, "单项选择题", "5", "1"}});
    AddScratch("单项选择题", 2, 1, "left");  // left behind by a failed collector
    {
        // Opening a composition removes the leftover rows within its own unit of work. Leaving the
        // block without Commit undoes that too, which is why the 'left' rows are back afterwards.
        papers::Composition composition(ctx);
        EXPECT_EQ(Count("SELECT count(*) FROM 测试表 WHERE 卷号 = '临时试卷'"), 0);
        AddScratch("单项选择题", 3, 1, "s");
        EXPECT_TRUE(papers::SJZL2(ctx, panel, "临时试卷", "", 1, "自定", names).ok());
        EXPECT_EQ(Count("SELECT count(*) FROM 测试表"), 3);
        // No Commit: the composition failed part-way.
    }
    // Nothing of the failed composition stays (the older leftovers are as they were).
    EXPECT_EQ(
        Count("SELECT count(*) FROM 测试表 WHERE 卷号 <> '临时试卷' OR 标识 NOT LIKE 'left%'"), 0);
    {
        papers::Composition composition(ctx);
        AddScratch("单项选择题", 1, 1, "s");
        EXPECT_TRUE(papers::SJZL2(ctx, panel, "临时试卷", "", 2, "自定", names).ok());
        // With Commit the paper outlives the block. It holds only s1, so the 'left' rows that had
        // come back were cleared again when this composition opened.
        ASSERT_TRUE(composition.Commit().ok());
    }
    EXPECT_EQ(PaperIds("综合试卷_(智能组卷)法规2"), (std::vector<std::string>{"s1"}));
}

TEST_F(CompositionTest, AFailedWriteIsReportedAndNeverAnnouncedAsAPaper) {
    SetKinds({{2, "单项选择题", "5", "1"}});
    AddScratch("单项选择题", 3, 1, "s");
    session.composedPaperKey = "earlier";
    // The trigger spares 临时试卷, so filling the scratch still works and the failure strikes only
    // when the first row of the final paper is written.
    ASSERT_TRUE(
        dbs.work.Exec("CREATE TRIGGER refuse BEFORE INSERT ON 测试表 WHEN NEW.卷号 <> '临时试卷' "
                      "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    {
        papers::Composition composition(ctx);
        AddScratch("单项选择题", 3, 1, "s");
        const auto n = papers::SJZL2(ctx, panel, "临时试卷", "3", 1, "星级", names);
        EXPECT_FALSE(n);
        // The database's own message has to survive into the returned error, so that the caller
        // can tell what went wrong.
        EXPECT_NE(n.error().find("disk full"), std::string::npos);
    }
    EXPECT_EQ(panel.status, "");
    EXPECT_EQ(session.composedPaperKey, "earlier");
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表 WHERE 卷号 <> '临时试卷'"), 0);
}

TEST_F(CompositionTest, KindOrderFollowsTheDisplayOrder) {
    EXPECT_TRUE(dbs.bank.Execute("UPDATE tklrtxb SET 序列 = 0 WHERE 题型 = '判断题'").ok());
    // Besides returning the number of kinds, TxFzA leaves their names in session.kindOrder, sorted
    // by 序列. The 0 set above therefore puts 判断题 at index 0 and pushes 单项选择题 to index 1.
    const int n = papers::TxFzA(ctx);
    ASSERT_EQ(n, 15);
    EXPECT_EQ(session.kindOrder[0], "判断题");
    EXPECT_EQ(session.kindOrder[1], "单项选择题");
}

}  // namespace
}  // namespace tavlen::testing

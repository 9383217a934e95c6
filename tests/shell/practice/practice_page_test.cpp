/*
 * Builds small papers from the question bank, opens the practice window on them and reads the
 * resulting HTML back from a headless browser. Each test adds its questions first, then the stored
 * study data, and calls Paper() last, so that everything is in place before the window renders its
 * page. From there the checks go by element id, and those ids are built from the question's number
 * in the paper, not from its bank id. NumberOf() translates one into the other.
 */
#include "practice_fixture.h"

namespace tavlen::testing {
namespace {

class PracticePageTest : public PracticeWindowTest {
  protected:
    // Call it after the questions and their study records are stored, since it selects the paper
    // and renders in one go. The assertions here only return from this helper, so callers wrap it
    // in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Paper() {
        session.paperKey = papers::Zjsj2(ctx, "K_药学专业知识一_章节练习_第一章_1");
        ASSERT_FALSE(session.paperKey.empty());
        window = Open();
        ASSERT_TRUE(window->Form_Load());
    }
    // Takes the bank id that Add() returned, not the number in the paper, so it can run before the
    // paper exists.
    void Study(std::int64_t id, papers::StudyField f, const std::string& v) {
        ASSERT_TRUE(
            papers::SetQuestionStudyField(ctx, "药学专业知识一", std::to_string(id), f, v).ok());
    }
    std::string Src(const std::string& id) { return webBrowser1.Attribute(id, "src").value_or(""); }
    // The size test comes first because the subtraction is unsigned and would wrap for a source
    // shorter than the tail.
    bool EndsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    std::string Html(const std::string& id) {
        return webBrowser1.ElementHtml(id).value_or("<missing>");
    }
    std::unique_ptr<shell::FrmTkLx> window;
};

TEST_F(PracticePageTest, KeysAnswersAndMarks) {
    auto judge = Add(Question("判断题", "判断", "T"));
    auto undone = Add(Question("单项选择题", "清除过", "B"));
    auto open = Add(Question("单项选择题", "未答", "B", {"甲", "乙", "丙", "丁", "戊"}));
    auto essay = Add(Question("简答题", "简述", "", {"参考答案"}));
    ASSERT_NO_FATAL_FAILURE(Study(judge, papers::StudyField::ksda, "A"));
    ASSERT_NO_FATAL_FAILURE(Paper());
    const int j = NumberOf(judge), u = NumberOf(undone), o = NumberOf(open), e = NumberOf(essay);
    // A cleared answer ("未做") counts as wrong and shows no given answer.
    ASSERT_TRUE(dbs.work.Execute("update 输入表 set 正确项 = '未做' where 题号 = ?", {u}).ok());
    // The table row was changed directly, behind the window's back. The checks below read the page
    // as it stands after this click.
    window->XPbutton1_Click();

    // The key is stored as T but shown as the option letter A, which is why the stored answer A
    // earns a tick.
    EXPECT_NE(Html("Y" + std::to_string(j) + "Child").find("『正确答案』 <font color=\"black\">A"),
              std::string::npos)
        << Html("Y" + std::to_string(j) + "Child");
    EXPECT_TRUE(EndsWith(Src("img9" + std::to_string(j) + "999"), "/skin/public/tick.gif"));
    // A simple question repeats its number in the id, as in ksdaID_2_2. A compound one has the
    // sub-question's number in second place.
    EXPECT_EQ(webBrowser1.ElementText("ksdaID_" + std::to_string(u) + "_" + std::to_string(u)), "");
    EXPECT_TRUE(EndsWith(Src("img9" + std::to_string(u) + "999"), "/skin/public/cross.gif"));
    // A question never answered has its own icon, apart from the cross of the cleared one.
    EXPECT_TRUE(EndsWith(Src("img9" + std::to_string(o) + "999"), "/skin/public/wz.gif"));
    EXPECT_EQ(webBrowser1.ElementText("zwqk_" + std::to_string(e)), "主观题");
    // Option E only where it has a text; the true/false question has A and B.
    auto options = [&](int n) {
        return webBrowser1.document()
            .ElementsNamed(pages::contract::PracticeOptionGroupName(n, n))
            .size();
    };
    EXPECT_EQ(options(o), 5u);
    EXPECT_EQ(options(u), 4u);
    EXPECT_EQ(options(j), 2u);
    EXPECT_EQ(session.QuestionKind(j), "判断题");
    EXPECT_EQ(session.QuestionId(o), std::to_string(open));
}

TEST_F(PracticePageTest, ExplanationsAndIcons) {
    TestQuestion paged = Question("单项选择题", "有页码", "A");
    paged.page = 12;
    auto withPage = Add(paged);
    TestQuestion zero = Question("单项选择题", "页码0", "A");
    zero.page = 0;
    auto withZero = Add(zero);
    TestQuestion bare = Question("单项选择题", "无解析", "A");
    // Only spaces and punctuation, which must count as no explanation at all.
    bare.explanation = " ,.; ";
    auto punctuation = Add(bare);
    ASSERT_NO_FATAL_FAILURE(Study(withPage, papers::StudyField::biaoji, "1"));
    // A biaoji of 2 gives the icon 标记试题.gif, while 1 gives 已经标记.gif.
    ASSERT_NO_FATAL_FAILURE(Study(withZero, papers::StudyField::biaoji, "2"));
    ASSERT_NO_FATAL_FAILURE(Study(withZero, papers::StudyField::bj, "笔记"));
    ASSERT_NO_FATAL_FAILURE(Paper());
    const std::string p = std::to_string(NumberOf(withPage));
    const std::string z = std::to_string(NumberOf(withZero));
    const std::string b = std::to_string(NumberOf(punctuation));
    EXPECT_NE(Html("Y" + p + "Child").find("教材页码：第 12 页"), std::string::npos);
    EXPECT_EQ(Html("Y" + z + "Child").find("教材页码"), std::string::npos);
    // Blank explanation: no explanation part, the track inside the right/wrong span.
    EXPECT_EQ(Html("Y" + b + "Child").find("『答案解释』"), std::string::npos);
    // The track's id ends in the bank id, unlike the element ids around it.
    EXPECT_NE(Html("zwqk_" + b).find("stgj" + std::to_string(punctuation)), std::string::npos);
    EXPECT_TRUE(EndsWith(Src("img" + p), "/已经标记.gif"));
    EXPECT_TRUE(EndsWith(Src("img" + z), "/标记试题.gif"));
    EXPECT_NE(Html("T" + z + "Child").find("已经批注.gif"), std::string::npos);
    EXPECT_NE(Html("T" + p + "Child").find("试题批注.gif"), std::string::npos);
}

TEST_F(PracticePageTest, CompoundGroupsTakeTheirAnswerList) {
    auto a3 = Add(Question("A3型题", "共用题干", "", {}));
    bank.AddSub(a3, {.kind = "单项选择题", .stem = "子一", .key = "B"});
    bank.AddSub(a3, {.kind = "单项选择题", .stem = "子二", .key = "C", .explanation = ""});
    auto b1 = Add(Question("B1型题", "备选", "", {"甲", "乙", "丙", "丁"}));
    bank.AddSub(b1, {.kind = "单项选择题", .stem = "配一", .key = "A"});
    bank.AddSub(b1, {.kind = "单项选择题", .stem = "配二", .key = "B"});
    // One answer for two sub-questions: the list is shorter than the group, so B belongs to the
    // first and the second stays unanswered.
    ASSERT_NO_FATAL_FAILURE(Study(a3, papers::StudyField::ksda, "B"));
    ASSERT_NO_FATAL_FAILURE(Study(b1, papers::StudyField::ksda, "B"));
    ASSERT_NO_FATAL_FAILURE(Paper());
    const int g = NumberOf(a3), m = NumberOf(b1);
    const std::string gs = std::to_string(g), ms = std::to_string(m);
    // The id reads sub-question, letter, then group number after the @.
    EXPECT_EQ(webBrowser1.ElementChecked("ID_1_B@" + gs), true);
    EXPECT_EQ(webBrowser1.ElementChecked("ID_2_B@" + gs), false);
    EXPECT_EQ(webBrowser1.ElementText("ksdaID_" + gs + "_2"), "");
    EXPECT_EQ(webBrowser1.ElementText("txzt_" + gs + "_2"), "2,2,单项选择题," + gs);
    EXPECT_EQ(webBrowser1.ElementValue("selectAge" + ms + "_1"), "B");
    EXPECT_EQ(webBrowser1.ElementValue("selectAge" + ms + "_2"), "");
    // The last sub-question is objective: no save form.
    EXPECT_TRUE(webBrowser1.document().ElementsNamed("ID_" + gs + "_2").size() == 5u ||
                webBrowser1.document().ElementsNamed("ID_" + gs + "_2").size() == 4u);
    EXPECT_EQ(AllElements(webBrowser1, "textarea").size(), 0u);
    // Choosing in the B1 drop-down stores that sub-question's answer.
    ASSERT_TRUE(webBrowser1.Choose("selectAge" + ms + "_2", "D"));
    // The stored answer B keeps its place and D lands in second place. Only the first three
    // characters are compared.
    EXPECT_EQ(Sheet(m).substr(0, 3), "B,D");
}

}  // namespace
}  // namespace tavlen::testing

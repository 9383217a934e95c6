/*
 * Composes papers from questions put into a test bank, renders single questions into a headless
 * browser and checks the document: option inputs, mark pictures, answer texts, fold-outs and
 * answer boxes. A test adds its questions, composes the paper with StartChapterPaper and picks a
 * question with Show. Stored answers and display options are read when a page is written, so a
 * change to them is followed by another Show before the page is checked. Several tests put markup
 * into bank, user or session texts and look for its ids in the parsed page, where they must not
 * turn up.
 */
#include "pages/main_page/main_test_page.h"

#include "pages/host/page_command_table.h"
#include "pages/host/page_command_url.h"
#include "pages_fixture.h"

namespace tavlen::testing {
namespace {

using platform::browser::HtmlDocument;

class MainTestPageTest : public PagesTest {
  protected:
    // Without a src the result is an empty string, so a check of its end fails in the ordinary
    // way.
    std::string Src(const std::string& id) { return brw2.Attribute(id, "src").value_or(""); }
    // The length is compared first: for an s shorter than the tail the subtraction would wrap
    // round and compare would throw std::out_of_range. Only the end is compared, which leaves the
    // folder in front of the picture open.
    bool EndsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    // The labels of the option inputs of group "ID_1", in page order.
    std::vector<std::string> OptionIds() {
        std::vector<std::string> ids;
        for (auto* e : brw2.document().ElementsNamed("ID_1")) ids.push_back(e->AttributeOr("id"));
        return ids;
    }
};

TEST_F(MainTestPageTest, JudgeQuestionShowsTrueFalseAndMarksByTheKey) {
    // The key T stands for the first option, 正确, so the stored answer A earns the tick, and the B
    // stored further down earns the cross.
    auto id = Add(Question("判断题", "阿司匹林可以解热镇痛。", "T"));
    EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "药学专业知识一", std::to_string(id),
                                              papers::StudyField::ksda, "A")
                    .ok());
    StartChapterPaper();
    EXPECT_EQ(OptionIds(), (std::vector<std::string>{"ID_1_A@1", "ID_1_B@1"}));
    std::string text = TextOf(FirstElement(brw2, "body"));
    EXPECT_NE(text.find("A、 正确"), std::string::npos);
    EXPECT_NE(text.find("B、 错误"), std::string::npos);
    EXPECT_EQ(brw2.ElementChecked("ID_1_A@1"), true);
    // The mark picture of a question carries the question number plus one: question 1 has img2,
    // while img1 is an icon of the toolbar.
    EXPECT_TRUE(EndsWith(Src("img2"), "/skin/public/tick.gif"));

    EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "药学专业知识一", std::to_string(id),
                                              papers::StudyField::ksda, "B")
                    .ok());
    Show(1);
    EXPECT_TRUE(EndsWith(Src("img2"), "/skin/public/cross.gif"));
    EXPECT_EQ(Text("ksda"), "B");
    EXPECT_EQ(Text("txzt_z1"), ",,,1");
}

TEST_F(MainTestPageTest, OptionEAndNoOptionE) {
    // Option E counts as absent when it is null, empty or just a line break. The page then has
    // four inputs instead of five, and the session flag says the same.
    struct Case {
        std::optional<std::string> e;
        bool noE;
    } cases[] = {{std::nullopt, true}, {"", true}, {"\n", true}, {"戊", false}};
    for (const Case& c : cases)
        Add(Question("单项选择题", "题", "A", {"甲", "乙", "丙", "丁", c.e}));
    StartChapterPaper();
    // Question n is compared with cases[n - 1], which relies on the paper keeping the order in
    // which the questions were added.
    for (int n = 1; n <= 4; ++n) {
        Show(n);
        EXPECT_EQ(session.noOptionE, cases[n - 1].noE) << n;
        EXPECT_EQ(brw2.document().ElementsNamed("ID_1").size(), cases[n - 1].noE ? 4u : 5u) << n;
    }
}

TEST_F(MainTestPageTest, AnswerBlockInlineOrFolded) {
    auto id = Add(Question("单项选择题", "题干", "C"));
    StartChapterPaper();
    // Not ticked: the fold-out shows only its picture until it is clicked.
    EXPECT_TRUE(brw2.Displayed("T1Child"));
    EXPECT_FALSE(brw2.Displayed("Y1Child"));
    EXPECT_FALSE(brw2.Displayed("ksda"));
    // Its link opens the answer and hides itself.
    auto* shown = brw2.document().FindById("T1Child");
    ASSERT_NE(shown, nullptr);
    // The document gives a flat list of elements, so the link is found by walking up the parents
    // of each a element until T1Child turns up. The test on link keeps the first match.
    platform::browser::HtmlNode* link = nullptr;
    for (auto* e : brw2.document().Elements())
        if (e->IsElement("a") && !link)
            for (auto* p = e->parent; p; p = p->parent)
                if (p == shown) link = e;
    ASSERT_NE(link, nullptr);
    std::string onclick = link->AttributeOr("onclick");
    EXPECT_EQ(onclick, "expandIt('T1');expandIt('Y1');return false;");
    // A return outside a function is a syntax error in a script, so the two calls are run without
    // the "return false" that ends the handler.
    ASSERT_TRUE(brw2.RunScript("expandIt('T1');expandIt('Y1');"));
    EXPECT_FALSE(brw2.Displayed("T1Child"));
    EXPECT_TRUE(brw2.Displayed("Y1Child"));
    EXPECT_TRUE(brw2.Displayed("ksda"));

    options.SetAutoShow(true);
    Show(1);
    // With auto show on, the fold-out is not just hidden: its element is missing from the page,
    // and the answer is displayed without a click.
    EXPECT_EQ(brw2.document().FindById("T1Child"), nullptr);
    EXPECT_TRUE(brw2.Displayed("ksda"));
    std::string text = TextOf(FirstElement(brw2, "body"));
    EXPECT_NE(text.find("『Tavlen系统：card01 题号：" + std::to_string(id) + "』"),
              std::string::npos);
    EXPECT_NE(text.find("『答案解释』解析"), std::string::npos);
}

TEST_F(MainTestPageTest, UnansweredAndSubjectiveQuestions) {
    auto single = Add(Question("单项选择题", "未答的题", "B"));
    auto essay = Add(Question("简答题", "简述药物的作用。", std::nullopt, {"参考答案文字"}));
    StartChapterPaper();
    Show(NumberOf(single));
    // An unanswered question gets wz.gif as its mark, neither the tick nor the cross.
    EXPECT_TRUE(EndsWith(Src("img" + std::to_string(NumberOf(single) + 1)), "/wz.gif"));
    EXPECT_EQ(Text("ksda"), "");

    // The answer goes straight into the work table and holds a closing textarea tag. Unescaped, it
    // would end the answer box early and turn the rest into markup, so reading the whole text back
    // as the value of the box shows that it was escaped.
    EXPECT_TRUE(dbs.work
                    .Execute("update 输入表 set 正确项 = ? where 标识 = ?",
                             {"我的</textarea><b>答案</b>", std::to_string(essay)})
                    .ok());
    int n = NumberOf(essay);
    Show(n);
    EXPECT_EQ(Text("zwqk"), "主观题");
    EXPECT_EQ(brw2.ElementValue("ID_" + std::to_string(n)), "我的</textarea><b>答案</b>");
    // A subjective question has no txzt_z element, unlike the judge question in the first test,
    // where txzt_z1 is filled.
    EXPECT_EQ(brw2.document().FindById("txzt_z" + std::to_string(n)), nullptr);
}

TEST_F(MainTestPageTest, B1QuestionWithDropDowns) {
    // The key holds one element for each sub-question, and the five options are shared by all
    // three of them.
    auto b1 = Add(Question("B1型题", "共用备选答案", "A,C,B", {"甲", "乙", "丙", "丁", "戊"}));
    for (const char* key : {"A", "C", "B"}) {
        TestQuestion sub = Question("单项选择题", std::string("子题") + key, key);
        bank.AddSub(b1, sub);
    }
    // The position in the list decides: the empty second element of "A,,B" leaves sub-question 2
    // open, and B belongs to sub-question 3.
    EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "药学专业知识一", std::to_string(b1),
                                              papers::StudyField::ksda, "A,,B")
                    .ok());
    StartChapterPaper();
    // The options of a B1 question are hidden inputs, because the choice is made in the drop-downs
    // selectAge1 to selectAge3, one for each sub-question.
    for (auto* e : brw2.document().ElementsNamed("ID_1"))
        EXPECT_EQ(e->AttributeOr("type"), "hidden");
    EXPECT_NE(TextOf(FirstElement(brw2, "body")).find("E、戊"), std::string::npos);
    EXPECT_EQ(brw2.ElementValue("selectAge1"), "A");
    EXPECT_EQ(brw2.ElementValue("selectAge2"), "");
    EXPECT_EQ(brw2.ElementValue("selectAge3"), "B");
    EXPECT_EQ(brw2.document().FindById("selectAge4"), nullptr);
    EXPECT_EQ(Text("txzt2"), "2,3,单项选择题,1");
}

TEST_F(MainTestPageTest, CompoundQuestionWithSubjectiveLastSubQuestion) {
    // The key ends in a comma: its third element is empty because the last sub-question is
    // subjective and has no key letter.
    auto a3 = Add(Question("A3型题", "病例：患者男，45岁。", "A,B,", {}));
    TestQuestion s1 = Question("单项选择题", "首选药物", "A");
    s1.explanation = "第一问的解释";
    TestQuestion s2 = Question("单项选择题", "次选药物", "B");
    // Without an explanation the sub-question is left out of the folded block together with its
    // number, so (1) is followed by (3).
    s2.explanation = std::nullopt;
    TestQuestion s3 = Question("简答题", "简述理由", std::nullopt, {"参考"});
    s3.explanation = "第三问的解释";
    // The order of these calls gives the sub-questions their numbers 1 to 3, which the element ids
    // and the explanations use.
    bank.AddSub(a3, s1);
    bank.AddSub(a3, s2);
    bank.AddSub(a3, s3);
    EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "药学专业知识一", std::to_string(a3),
                                              papers::StudyField::ksda, "A")
                    .ok());
    StartChapterPaper();
    EXPECT_EQ(brw2.document().Forms().size(), 1u);
    EXPECT_TRUE(brw2.ElementValue("ID_1_3").has_value());  // the group's answer box
    EXPECT_EQ(Text("ksdaID_1"), "A");  // "A" without a comma answers sub-question 1
    EXPECT_EQ(Text("ksdaID_2"), "");
    EXPECT_EQ(brw2.ElementChecked("ID_1_A@1"), true);
    EXPECT_EQ(brw2.ElementChecked("ID_2_A@1"), false);
    EXPECT_EQ(Text("txzt3"), "3,3,简答题,1");
    // One block collects the explanations of the whole group, so both remaining texts are looked
    // for in the same element.
    auto* folded = brw2.document().FindById("YY1_3Child");
    ASSERT_NE(folded, nullptr);
    std::string explained = TextOf(folded);
    EXPECT_NE(explained.find("(1)第一问的解释"), std::string::npos);
    EXPECT_NE(explained.find("(3)第三问的解释"), std::string::npos);
    EXPECT_EQ(explained.find("(2)"), std::string::npos);
}

TEST_F(MainTestPageTest, PreviousQuestionAndTheRange) {
    Add(Question("单项选择题", "第一题", "A"));
    Add(Question("单项选择题", "第二题", "B"));
    StartChapterPaper();
    ASSERT_TRUE(session.TestRunning());
    // Moves on to the second of two questions, so that the button for the previous one has
    // somewhere to go.
    papers::xytcs(ctx);
    EXPECT_EQ(session.questionNumberText, "2");
    mainPage.SmartNetXpButton11_Click();  // "上一题"
    EXPECT_EQ(session.mainQuestionNumber, 1);
    EXPECT_EQ(session.questionNumberText, "1");
    EXPECT_FALSE(session.strip.previousEnabled);
    EXPECT_TRUE(session.strip.nextEnabled);

    // Taken once for all the checks below: neither the button without a running test nor the two
    // numbers out of range may write a page.
    const int written = brw2.pagesWritten();
    session.strip.startEnabled = true;  // no test runs: "上一题" does nothing
    session.mainQuestionNumber = 2;
    mainPage.SmartNetXpButton11_Click();
    EXPECT_EQ(session.mainQuestionNumber, 2);
    EXPECT_EQ(brw2.pagesWritten(), written);
    session.strip.startEnabled = false;

    session.mainQuestionNumber = 3;  // one past the last: nothing is rendered
    mainPage.infoToWeb_zwb5();
    EXPECT_EQ(session.mainQuestionNumber, 3);
    // The paper has two questions, so 5 becomes 4, which is still out of range: one call takes off
    // one and does not jump to the last question.
    session.mainQuestionNumber = 5;  // further beyond: pulled back by one
    mainPage.infoToWeb_zwb5();
    EXPECT_EQ(session.mainQuestionNumber, 4);
    EXPECT_EQ(brw2.pagesWritten(), written);
}

// A question gone from the bank after the paper was composed: its pieces stay empty, the page
// is still written with its toolbar and the answer track, and nothing is shown to the user.
TEST_F(MainTestPageTest, QuestionMissingFromTheBankStillRenders) {
    auto id = Add(Question("单项选择题", "将被删除", "A"));
    StartChapterPaper();
    // The paper is already composed and still lists the id, so only the lookup in the bank comes
    // back empty when the page is written.
    ASSERT_TRUE(dbs.bank.Execute("delete from 题库表 where 标识 = ?", {id}).ok());
    const int written = brw2.pagesWritten();
    Show(1);
    EXPECT_EQ(brw2.pagesWritten(), written + 1);
    EXPECT_EQ(TextOf(FirstElement(brw2, "body")).find("将被删除"), std::string::npos);
    EXPECT_TRUE(brw2.Attribute("img1", "src").has_value());  // the mark icon of the toolbar
    EXPECT_NE(brw2.document().FindById("stgj"), nullptr);
    EXPECT_EQ(session.QuestionId(1), std::to_string(id));
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(MainTestPageTest, EveryPageCommandIsInTheTableAndBankScriptIsDropped) {
    // The command czsj is planted twice, in a script of the stem and in an onerror handler of
    // option A. The toolbar has one czsj link of its own, so a count above one would mean that a
    // bank text got through.
    Add(Question("多项选择题", "多选<script>location.href='happ://ct.czsj'</script>", "AC",
                 {"甲<img src=x onerror=\"location.href='happ://ct.czsj'\">", "乙", "丙", "丁"}));
    auto a3 = Add(Question("A3型题", "共用题干", "A,", {}));
    bank.AddSub(a3, Question("单项选择题", "子题", "A"));
    bank.AddSub(a3, Question("论述题", "论述", std::nullopt, {"参考"}));
    auto b1 = Add(Question("B1型题", "备选", "A", {"甲", "乙", "丙", "丁"}));
    bank.AddSub(b1, Question("单项选择题", "子题", "A"));
    StartChapterPaper();
    // The three questions are a plain one, a compound one and a B1 question, so the commands of
    // differently built pages are checked.
    for (int n = 1; n <= 3; ++n) {
        Show(n);
        int czsj = 0;
        EXPECT_EQ(AllElements(brw2, "script").size(), 3u) << n;  // page script, tsxx, check
        std::string html = HtmlDocument::InnerHtml(*FirstElement(brw2, "body"));
        // Searches the HTML text and not just the links, which also finds addresses in scripts and
        // event handlers. Each search starts one character after the last hit, so the loop moves
        // on and ends at npos.
        for (size_t at = html.find("happ://"); at != std::string::npos;
             at = html.find("happ://", at + 1)) {
            // An address ends at the first quote, blank or closing angle bracket. If none follows,
            // end is npos and substr takes the rest of the text.
            size_t end = html.find_first_of("'\" >", at);
            std::string url = html.substr(at, end - at);
            auto text = pages::CommandTextOfUrl(url);
            ASSERT_TRUE(text) << url;
            auto command = pages::ParsePageCommandText(*text);
            ASSERT_TRUE(command) << url;
            // A command may belong to either kind of command object, so a hit in one of the two
            // tables is enough.
            bool found =
                pages::FindPageCommand(pages::CommandObjectKind::kClasshtml, command->command) ||
                pages::FindPageCommand(pages::CommandObjectKind::kHAFormHandler, command->command);
            EXPECT_TRUE(found) << url;
            if (command->command == "czsj") ++czsj;
        }
        EXPECT_EQ(czsj, 1) << n;  // the toolbar's own, none from the bank texts
    }
}

// The key of an objective question is plain text of the bank: shown as text, never as markup,
// folded or inline, for a question and for a sub-question, and in the feedback answer view.
TEST_F(MainTestPageTest, KeyOfAnObjectiveQuestionIsShownAsText) {
    // The id makes the element easy to find if the key were taken as markup, while the search for
    // the whole key shows that it was neither cut nor filtered.
    const std::string key = "A<b id=injected>x</b>";
    Add(Question("单项选择题", "单选", key));
    auto a3 = Add(Question("A3型题", "共用题干", "A,", {}));
    bank.AddSub(a3, Question("单项选择题", "子题", key));
    StartChapterPaper();
    // The page is written folded and then inline, each time for the plain question and for the
    // compound one, whose sub-question has the same key.
    for (bool inline_ : {false, true}) {
        options.SetAutoShow(inline_);
        for (int n = 1; n <= 2; ++n) {
            Show(n);
            EXPECT_EQ(brw2.document().FindById("injected"), nullptr) << n << inline_;
            EXPECT_NE(TextOf(FirstElement(brw2, "body")).find(key), std::string::npos)
                << n << inline_;
        }
    }
    // AnswerBlock returns HTML source, so the escaped form is expected here, while TextOf on the
    // page gives the decoded characters.
    EXPECT_EQ(session.AnswerBlock(1).find("<b id=injected>"), std::string::npos);
    EXPECT_NE(session.AnswerBlock(1).find("A&lt;b id=injected&gt;"), std::string::npos);
}

// Clearing the answers leaves "未做" on the answer sheet: the answer boxes show it as empty, so
// saving a box does not store the word as an answer.
TEST_F(MainTestPageTest, ClearedAnswerBoxesAreEmpty) {
    auto essay = Add(Question("简答题", "简述药物的作用。", std::nullopt, {"参考答案文字"}));
    auto a3 = Add(Question("A3型题", "病例", "A,", {}));
    bank.AddSub(a3, Question("单项选择题", "首选药物", "A"));
    bank.AddSub(a3, Question("简答题", "简述理由", std::nullopt, {"参考"}));
    StartChapterPaper();
    // Without a where clause the word goes into each row of the answer sheet, for the essay and
    // the compound question alike.
    ASSERT_TRUE(dbs.work.Execute("update 输入表 set 正确项 = '未做'"));
    Show(NumberOf(essay));
    EXPECT_EQ(brw2.ElementValue("ID_" + std::to_string(NumberOf(essay))), "");
    EXPECT_EQ(Text("ksda"), "");
    Show(NumberOf(a3));
    // The box of a subjective sub-question carries both numbers in its id, first the question and
    // then the sub-question, here the second.
    EXPECT_EQ(brw2.ElementValue("ID_" + std::to_string(NumberOf(a3)) + "_2"), "");
}

// Texts of the user, the session and the bank reach the page as text, never as markup: the
// given answer, the card number and sub-question answers are escaped, the explanation and the
// sub-question stems pass the allow-list. The injected elements carry ids that the page must not
// have.
TEST_F(MainTestPageTest, UserSessionAndBankTextsCannotAddMarkup) {
    TestQuestion single = Question("单项选择题", "单选", "A");
    single.explanation = "解释<b id=xinj onclick=\"location.href='happ://ct.czsj'\">粗</b>";
    auto one = Add(single);
    auto a3 = Add(Question("A3型题", "共用题干", "A,B", {}));
    TestQuestion sub = Question("单项选择题", "子题<i id=stinj>斜</i>", "A");
    sub.explanation = "子题解释<u id=sxinj>下</u>";
    bank.AddSub(a3, sub);
    bank.AddSub(a3, Question("单项选择题", "子题二", "B"));
    session.cardNumber = "<b id=cinj>k1</b>";
    const std::string given = "<b id=ginj>B</b>";
    ASSERT_TRUE(papers::SetQuestionStudyField(ctx, "药学专业知识一", std::to_string(one),
                                              papers::StudyField::ksda, given));
    const std::string subGiven = "<s id=sginj>C</s>";
    // The list is split at the comma, so the text with the tag is the answer to sub-question 1 and
    // B the answer to sub-question 2.
    ASSERT_TRUE(papers::SetQuestionStudyField(ctx, "药学专业知识一", std::to_string(a3),
                                              papers::StudyField::ksda, subGiven + ",B"));
    StartChapterPaper();
    for (bool inline_ : {false, true}) {
        options.SetAutoShow(inline_);
        Show(NumberOf(one));
        for (const char* id : {"xinj", "ginj", "cinj"})
            EXPECT_EQ(brw2.document().FindById(id), nullptr) << id << inline_;
        const std::string body = TextOf(FirstElement(brw2, "body"));
        // The other half of the check: the text inside the b element must survive when its id is
        // gone, so 解释 and 粗 stand next to each other.
        EXPECT_NE(body.find("解释粗"), std::string::npos) << inline_;
        // The card number must be readable with its tags, as TextOf turns the escaped characters
        // back into plain ones.
        EXPECT_NE(body.find(session.cardNumber), std::string::npos) << inline_;
        EXPECT_EQ(Text("ksda"), given) << inline_;
        const std::string block = session.AnswerBlock(NumberOf(one));
        EXPECT_EQ(block.find("<b id=ginj"), std::string::npos);
        EXPECT_EQ(block.find("<b id=xinj"), std::string::npos);

        Show(NumberOf(a3));
        for (const char* id : {"stinj", "sginj", "sxinj"})
            EXPECT_EQ(brw2.document().FindById(id), nullptr) << id << inline_;
        EXPECT_EQ(Text("ksdaID_1"), subGiven) << inline_;
        EXPECT_NE(TextOf(FirstElement(brw2, "body")).find("子题斜"), std::string::npos);
    }
}

}  // namespace
}  // namespace tavlen::testing

/*
 * Renders questions into the review window's own browser and checks the page, the commands its
 * controls send and the session state left behind. The base fixture supplies the core and the main
 * window's page, so some tests render the same question in both and compare them. Commands from
 * the review page are recorded and go no further, so a click is judged by its URL alone. Questions
 * must be added and the paper started before infoToWeb_zwb5 is called.
 */
#include "pages/review/review_page.h"

#include "pages/page_element_contract.h"
#include "pages_fixture.h"

namespace tavlen::testing {
namespace {

// A page browser that keeps the last page written.
class KeepingBrowser : public platform::browser::HeadlessBrowser {
  public:
    std::string written;
    void WritePage(const std::string& html) override {
        written = html;
        // Passing the page on keeps the headless document in step, so clicks and lookups work on
        // the same page that was kept.
        HeadlessBrowser::WritePage(html);
    }
};

// The review window's page in a browser of its own, with every command it sends recorded.
class ReviewPageTest : public PagesTest {
  protected:
    ReviewPageTest() {
        // txttma is made by this fixture and not by HeadlessCore, so its program folder and its
        // hook are set here.
        txttma.SetAppPath(folder.appPath());
        txttma.SetNavigationHook([this](const std::string& url) { sent.push_back(url); });
        // Counts the rendered callback; one render is expected to call it once.
        review.SetRendered([this] { ++armed; });
    }
    std::string ToHtml() { return TextOf(FirstElement(txttma, "body")); }
    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    // Declared before review, which is constructed with it.
    KeepingBrowser txttma;
    pages::ReviewPage review{ctx,    display, root.script(),        root.codec(),
                             txttma, options, root.questionCheck(), pump};
    std::vector<std::string> sent;
    int armed = 0;
};

TEST_F(ReviewPageTest, SimpleQuestionSendsTheReviewCommandWithoutTheNumber) {
    Add(Question("单项选择题", "题一", "B"));
    Add(Question("单项选择题", "题二", "C"));
    StartChapterPaper();
    review.infoToWeb_zwb5(2, 1);
    ASSERT_EQ(txttma.pagesWritten(), 1);
    EXPECT_EQ(armed, 1);
    // Option C of question 2 is sent as its position, 3. The 2 after the @ appears in the
    // element's id but not in the command.
    ASSERT_TRUE(txttma.Click("ID_1_C@2"));
    EXPECT_EQ(sent, std::vector<std::string>{"happ://ct.getabfz(3)"});
    // The same question in the main window and in the review window.
    EXPECT_TRUE(Has(txttma.written, "<title>Tavlen系统</title>"));
    // BuildPage takes the question from the session's main number, so this is set to 2 to get the
    // same question in both windows.
    session.mainQuestionNumber = 2;
    EXPECT_TRUE(Has(mainPage.BuildPage().value_or(""), "<title>考试</title>"));
    Show(2);
    // The review page has no toolbar: the window has buttons of its own.
    EXPECT_EQ(txttma.document().FindById(pages::contract::MarkIconId(2)), nullptr);
    EXPECT_NE(brw2.document().FindById(pages::contract::MarkIconId(2)), nullptr);
}

TEST_F(ReviewPageTest, TheRenderLeavesTheMainWindowsBoxesAndSetsTheQuestionRendered) {
    Add(Question("单项选择题", "题一", "B"));
    auto second = Add(Question("多项选择题", "题二", "BC"));
    StartChapterPaper();
    session.SetQuestionId(2, std::to_string(second));
    // These two texts belong to the main window, which still shows question 1 after the start, so
    // rendering question 2 elsewhere must not touch them.
    const std::string number = session.questionNumberText;
    const std::string kind = session.questionKind;
    session.studyPeriod.start.clear();
    review.infoToWeb_zwb5(2, 1);
    EXPECT_EQ(session.questionNumberText, number);
    EXPECT_EQ(session.questionKind, kind);
    // The current-question fields, by contrast, do follow the review window: the id, subject and
    // stint number are now those of question 2.
    EXPECT_EQ(session.currentQuestionId, std::to_string(second));
    EXPECT_EQ(session.currentQuestionSubject, "药学专业知识一");
    EXPECT_EQ(session.questionStintNumber, "2");
    EXPECT_TRUE(session.questionStintStart.has_value());
    EXPECT_NE(session.AnswerBlock(2), "");
}

// Two numbers decide whether a page is written: the window's own, accepted up to rows + 1, here 4,
// and the one asked for, which must exist on the paper. An own number of 9 drops by a single step
// to 8, not straight to the limit.
TEST_F(ReviewPageTest, OwnNumberBeyondThePaperIsLoweredAndNothingIsRendered) {
    for (int i = 1; i <= 3; ++i) Add(Question("单项选择题", "题" + std::to_string(i), "A"));
    StartChapterPaper();
    struct Case {
        int own;       // the window's own number before the render
        int asked;     // the number the caller passes
        int ownAfter;  // its own number afterwards
        bool written;
    } cases[] = {
        {0, 3, 1, true},   // not set by the keypad: the render sets it to 1
        {0, 4, 1, false},  // no such question
        {4, 2, 4, true},   // rows + 1 is still in range
        {5, 2, 4, false},  // beyond: lowered by one, nothing rendered
        {9, 1, 8, false},
    };
    for (const Case& c : cases) {
        review.SetOwnNumber(c.own);
        // All cases share one browser, so the pages written are counted as a difference from this
        // value.
        const int before = txttma.pagesWritten();
        review.infoToWeb_zwb5(c.asked, 1);
        EXPECT_EQ(review.ownNumber(), c.ownAfter) << c.own << " " << c.asked;
        EXPECT_EQ(txttma.pagesWritten() - before, c.written ? 1 : 0) << c.own << " " << c.asked;
    }
}

TEST_F(ReviewPageTest, TypedAnswerKindsUseTheReviewForm) {
    struct Case {
        const char* kind;
        bool typed;
    } cases[] = {{"简答题", true}, {"名词解释", true}, {"判断题", false}, {"A2型题", false}};
    std::vector<std::int64_t> ids;
    for (const Case& c : cases)
        ids.push_back(Add(Question(c.kind, std::string("题") + c.kind, "A")));
    StartChapterPaper();
    for (size_t i = 0; i < ids.size(); ++i) {
        // The paper may number questions in another order than they were added, so each number is
        // looked up by bank id.
        const int n = NumberOf(ids[i]);
        sent.clear();
        review.infoToWeb_zwb5(n, 1);
        const auto forms = txttma.document().Forms();
        EXPECT_EQ(forms.size(), cases[i].typed ? 1u : 0u) << cases[i].kind;
        if (cases[i].typed) {
            // The form's action carries the question number, and the save button below has to send
            // exactly this address.
            EXPECT_EQ(forms.front()->AttributeOr("action"),
                      "happ://txta.Getjd_fz(" + std::to_string(n) + ")");
            ASSERT_TRUE(txttma.Click(pages::contract::SaveButtonId(n)));
            EXPECT_EQ(sent,
                      std::vector<std::string>{"happ://txta.Getjd_fz(" + std::to_string(n) + ")"});
        }
    }
}

TEST_F(ReviewPageTest, CompoundQuestionSubQuestionsAndTheGroupBox) {
    auto a3 = Add(Question("A3型题", "病例", "A,,", {}));
    // The fifth option is present but empty, which is different from having no value; the two
    // windows treat it differently further down.
    bank.AddSub(a3, Question("单项选择题", "首选", "A", {"甲", "乙", "丙", "丁", ""}));
    bank.AddSub(a3, Question("简答题", "理由", std::nullopt, {"参考"}));
    StartChapterPaper();
    // Puts an answer for the whole group on the sheet row, which the render has to load into the
    // box IDAA_1.
    ASSERT_TRUE(dbs.work.Execute("update 输入表 set 正确项 = '组的回答' where 题号 = 1").ok());
    review.infoToWeb_zwb5(1, 1);
    // Option E stored as an empty text is shown on the review page.
    EXPECT_NE(txttma.document().FindById("ID_1_E@1"), nullptr);
    ASSERT_TRUE(txttma.Click("ID_1_D@1"));
    // A click in a sub-question sends two commands, and their order counts: first the
    // sub-question's number, then the option's position, 4 for D.
    EXPECT_EQ(sent, (std::vector<std::string>{"happ://ct.getziti_xh(1)", "happ://ct.getziti(4)"}));
    EXPECT_EQ(txttma.ElementValue("IDAA_1"), "组的回答");
    const auto forms = txttma.document().Forms();
    // The single form belongs to the group box; the 简答题 sub-question brings none of its own.
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms.front()->AttributeOr("action"), "happ://txta.Getjd_zt_A3(1)");
    // The main page leaves that option out.
    Show(1);
    EXPECT_EQ(brw2.document().FindById("ID_1_E@1"), nullptr);
}

TEST_F(ReviewPageTest, B1SubQuestionsUseTheReviewDropDownAndShowTheirLabelsInline) {
    auto b1 = Add(Question("B1型题", "共用备选答案", "A,C", {"甲", "乙", "丙", "丁", "戊"}));
    bank.AddSub(b1, Question("单项选择题", "子题一", "A", {"子甲", "子乙"}));
    bank.AddSub(b1, Question("单项选择题", "子题二", "C", {"子丙", "子丁"}));
    StartChapterPaper();
    // The same question is rendered under both settings, so a difference between the two pages
    // comes from autoShow.
    for (bool inline_ : {false, true}) {
        options.autoShow = inline_;
        sent.clear();
        review.infoToWeb_zwb5(1, 1);
        ASSERT_TRUE(txttma.Choose("selectAge2", "B"));
        // Just the first command is compared; others may follow it.
        EXPECT_EQ(sent.front(), "happ://ct.getcombo_fz(2)");
        const std::string body = ToHtml();
        // 子丁 is the text of an option of the second sub-question, so finding it in the body shows
        // that the labels were written inline.
        EXPECT_EQ(body.find("子丁") != std::string::npos, inline_) << inline_;
        if (inline_) {
            EXPECT_FALSE(txttma.Displayed("ID_2_B@1"));
        }
    }
}

}  // namespace
}  // namespace tavlen::testing

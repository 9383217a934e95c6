// The main test page in a real browser view: the page script (stored and decoded as shipped)
// runs in Chromium, an option click reaches answer capture through the page host.
#include <gtest/gtest.h>

#include <QTest>
#include <QWebEngineView>
#include <filesystem>

#include "app/browser/web_page_browser.h"
#include "app/support/app_fixture.h"
#include "app/support/qt_wait.h"
#include "papers/classified_paper.h"
#include "papers/test_run.h"
#include "support/shipped_page_script.h"

namespace tavlen::testing {
namespace {

// Each test adds its questions, sets the session's paper key, starts the paper with Ksksaa and
// then acts inside the page. What the page reports back is read from the work database with Sheet,
// and what it displays is read with Js.
class MainPageClickTest : public AppTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartServer("2026-03-01 09:00:00"));
        AttachFakeWindows();
        // Checked before any page is used, so that an unconnected part fails here with its own
        // message and not later as a click without effect.
        ASSERT_TRUE(core.CheckWired().ok()) << core.CheckWired().error();
        ASSERT_TRUE(WriteShippedPageScript(folder).ok());
        // The view gets a fixed size and is shown because later tests measure elements and send
        // real key events to it.
        root->mainView().resize(900, 700);
        root->mainView().show();
    }

    std::string Js(const QString& expression) {
        auto v = browser.Evaluate(expression);
        return v ? v->toString().toStdString() : "<no answer>";
    }
    std::string Sheet(int n) {
        auto v = root->databases()
                     .work.QueryValue("select 正确项 from 输入表 where 题号 = ?", {n})
                     .value();
        // A missing value reads as an empty string, which lets WaitUntil poll this before the
        // answer has been stored.
        return v ? v->asText() : "";
    }

    app::WebPageBrowser& browser = root->mainBrowser();
    pages::MainTestPage& mainPage = core.mainPage();
    pages::HAFormHandler& txta = core.txta();
};

TEST_F(MainPageClickTest, OptionClickInChromium) {
    TestQuestion q{.kind = "多项选择题"};
    q.key = "AB";
    q.stem = "下列属于解热镇痛药的是";
    AddQuestion(q);
    // The key has to be in the session before the paper is started on the next line.
    session.paperKey = papers::Zjsj2(ctx, "K_药学专业知识一_章节练习_第一章_1");
    EXPECT_TRUE(papers::Ksksaa(ctx).ok());
    // Asked first on its own, so a view that does not answer is told apart from a page whose
    // script was not loaded.
    ASSERT_NE(Js(QStringLiteral("typeof abc")), "<no answer>");
    ASSERT_EQ(Js(QStringLiteral("typeof abc")), "function");  // the decoded page script

    // runJavaScript returns at once and the answer arrives later through the page host, hence the
    // wait on the stored value.
    browser.page().runJavaScript(QStringLiteral("document.getElementById('ID_1_B@1').click();"));
    ASSERT_TRUE(WaitUntil([&] { return Sheet(1) == "B"; })) << Sheet(1);
    EXPECT_EQ(Js(QStringLiteral("document.getElementById('ksda').textContent")), "B");
    // B alone is not the full key AB, so the answer counts as wrong for now and shows the cross.
    EXPECT_NE(
        Js(QStringLiteral("document.getElementById('img2').getAttribute('src')")).find("cross.gif"),
        std::string::npos);
    EXPECT_NE(Js(QStringLiteral("document.getElementById('stgj').textContent")).find("您的答案 B"),
              std::string::npos);

    browser.page().runJavaScript(QStringLiteral("document.getElementById('ID_1_A@1').click();"));
    // A was clicked after B, yet AB is stored: the letters are kept in alphabetical order, not in
    // click order. This now equals the key, so the tick replaces the cross.
    ASSERT_TRUE(WaitUntil([&] { return Sheet(1) == "AB"; })) << Sheet(1);
    EXPECT_EQ(Js(QStringLiteral("document.getElementById('ksda').textContent")), "AB");
    EXPECT_NE(
        Js(QStringLiteral("document.getElementById('img2').getAttribute('src')")).find("tick.gif"),
        std::string::npos);

    // The fold-out link of the answer opens it.
    EXPECT_EQ(Js(QStringLiteral("getComputedStyle(document.getElementById('Y1Child')).display")),
              "none");
    browser.page().runJavaScript(QStringLiteral("document.querySelector('#T1Child a').click();"));
    // The link swaps two blocks: Y1Child appears and T1Child, which holds the link, disappears.
    ASSERT_TRUE(WaitUntil([&] {
        return Js(QStringLiteral("getComputedStyle(document.getElementById('Y1Child')).display")) ==
               "block";
    }));
    EXPECT_EQ(Js(QStringLiteral("getComputedStyle(document.getElementById('T1Child')).display")),
              "none");
}

// Covers two kinds of group question in one paper. The B1 group shares its options and is answered
// from drop-downs, while the A3 group has a written item that is saved with a button.
TEST_F(MainPageClickTest, DropDownAndGroupAnswerFormInChromium) {
    TestQuestion b1{.kind = "B1型题"};
    b1.stem = "共用备选答案";
    b1.options = {"甲", "乙", "丙", "丁", "戊"};
    auto b1Id = AddQuestion(b1);
    TestQuestion sub{.kind = "单项选择题"};
    sub.key = "C";
    bank.AddSub(b1Id, sub);
    bank.AddSub(b1Id, sub);
    TestQuestion a3{.kind = "A3型题"};
    a3.options = {};
    auto a3Id = AddQuestion(a3);
    TestQuestion essay{.kind = "简答题"};
    essay.options = {"参考"};
    bank.AddSub(a3Id, sub);
    bank.AddSub(a3Id, essay);
    session.paperKey = papers::Zjsj2(ctx, "K_药学专业知识一_章节练习_第一章_1");
    EXPECT_TRUE(papers::Ksksaa(ctx).ok());
    // Finds the number a question got in the paper from its bank id, so the test does not rely on
    // the paper's order. An id that is not in the paper gives 0.
    auto number = [&](std::int64_t id) {
        auto v =
            root->databases()
                .work.QueryValue("select 题号 from 输入表 where 标识 = ?", {std::to_string(id)})
                .value();
        return v ? static_cast<int>(v->asInt()) : 0;
    };

    mainPage.ShowQuestion(number(b1Id));
    // Setting a value from script does not raise a change event in the browser, so the event is
    // dispatched by hand.
    browser.page().runJavaScript(
        QStringLiteral("var s = document.getElementById('selectAge2'); s.value = 'C';"
                       "s.dispatchEvent(new Event('change'));"));
    // The answers of a group are joined by commas. The first place is empty, the second holds C,
    // and eleven more commas leave the remaining places empty.
    const std::string afterChoice = ",C" + std::string(11, ',');
    ASSERT_TRUE(WaitUntil([&] { return Sheet(number(b1Id)) == afterChoice; }))
        << Sheet(number(b1Id));
    EXPECT_EQ(Js(QStringLiteral("document.getElementById('ksdaID_2').textContent")), "C");

    const int n = number(a3Id);
    mainPage.ShowQuestion(n);
    // The text contains a comma on purpose: it must come back whole although commas separate the
    // answers of the drop-down group.
    browser.page().runJavaScript(
        QStringLiteral("document.getElementsByName('ID_%1_2')[0].value = '整组回答, 含逗号';"
                       "document.getElementById('save%1_2').click();")
            .arg(n));
    ASSERT_TRUE(WaitUntil([&] { return Sheet(n) == "整组回答, 含逗号"; })) << Sheet(n);
    // The written question was added second to its group, so its item number is 2.
    EXPECT_EQ(txta.PendingGroupItem, 2);
}

// The page swallows Shift, Ctrl and Alt outside text fields only: capitals and shifted
// punctuation typed by the user reach the answer box.
TEST_F(MainPageClickTest, ShiftedKeysReachTheAnswerBox) {
    TestQuestion essay{.kind = "简答题"};
    essay.options = {"参考答案"};
    AddQuestion(essay);
    session.paperKey = papers::Zjsj2(ctx, "K_药学专业知识一_章节练习_第一章_1");
    ASSERT_TRUE(papers::Ksksaa(ctx));
    // Key events reach the page only when its window is active and the view has the focus.
    root->mainView().activateWindow();
    root->mainView().setFocus();
    // Focuses the answer box and asks the page to confirm it, so that a lost focus is not mistaken
    // for swallowed keys.
    ASSERT_EQ(Js(QStringLiteral("var t=document.getElementsByName('ID_1')[0];t.focus();"
                                "document.activeElement===t?'focused':'not'")),
              "focused");
    // The web view passes its input to an inner widget, its focus proxy; keys sent to the view
    // itself would not arrive in the page.
    QWidget* keys = root->mainView().focusProxy();
    ASSERT_NE(keys, nullptr);
    QTest::keyClick(keys, 'A', Qt::ShiftModifier);
    QTest::keyClick(keys, 'b');
    QTest::keyClick(keys, '?', Qt::ShiftModifier);
    // Chromium handles the keys in its own time, so the value is polled. "Ab?" needs both shifted
    // keys and the plain one, in order.
    EXPECT_TRUE(WaitUntil(
        [&] { return Js(QStringLiteral("document.getElementsByName('ID_1')[0].value")) == "Ab?"; },
        3000))
        << Js(QStringLiteral("document.getElementsByName('ID_1')[0].value"));
}

// A short subjective question: the toolbar stays at the top of the page and the answer box is
// high enough to write in.
TEST_F(MainPageClickTest, SubjectiveAnswerBoxIsHighAndTheToolbarAtTheTop) {
    TestQuestion essay{.kind = "简答题"};
    essay.stem = "简述。";
    essay.options = {"参考答案"};
    AddQuestion(essay);
    // The program folder's pictures, as shipped.
    for (const char* shipped : {"help", "skin"}) {
        // Files already in the folder are skipped, so what the fixture wrote there stays as it is.
        std::filesystem::copy(std::string(TAVLEN_SOURCE_DIR) + "/data/" + shipped,
                              folder.path(shipped),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::skip_existing);
    }
    session.paperKey = papers::Zjsj2(ctx, "K_药学专业知识一_章节练习_第一章_1");
    ASSERT_TRUE(papers::Ksksaa(ctx));
    const auto number = [&](const char* expression) {
        return browser.Evaluate(QString::fromUtf8(expression))->toDouble();
    };
    // The position is measured from the top of the visible page, in CSS pixels.
    EXPECT_LT(number("document.images[0].getBoundingClientRect().top"), 10);
    EXPECT_GE(number("document.getElementsByName('ID_1')[0].offsetHeight"), 150);
}

}  // namespace
}  // namespace tavlen::testing

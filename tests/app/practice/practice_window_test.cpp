// The practice window on screen (offscreen platform): a demo chapter paged through and answered
// in Chromium, handed in, and the right/wrong list paged by its filters; keypad answering of the
// main test page fed by real key events.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"
#include "app/keypad/keypad_feed.h"
#include "app/support/app_fixture.h"
#include "app/support/qt_wait.h"
#include "app/ui/node_pictures.h"
#include "pages/right_wrong/right_wrong_list.h"
#include "papers/classified_paper.h"
#include "papers/test_run.h"
#include "shell/recording_dialogs.h"
#include "support/shipped_page_script.h"

namespace tavlen::testing {
namespace {

// Puts a practice window and the right/wrong list side by side over one database. Every test
// builds its paper with Chapter, drives the real page, and checks what reached the answer sheet
// through Sheet and what the page shows through Js. Page scripts and page loads finish after the
// call that starts them returns, so such steps are followed by WaitUntil before anything that
// depends on them is checked.
class PracticeGuiTest : public AppTest {
  protected:
    void SetUp() override {
        // A failed ASSERT in a helper returns from that helper alone; the wrapper stops the set-up
        // here as well.
        ASSERT_NO_FATAL_FAILURE(StartServer("2026-03-01 09:00:00"));
        windows.views.ctx = &ctx;
        // activeWindow is a function, not a value: it reads the member at each call, so a test can
        // change the active window after SetUp has run.
        core.AttachWindows({.examWindows = &windows.views,
                            .paperTree = &windows.views,
                            .rightWrongList = &list,
                            .activeWindow = [this] { return active; }});
        ASSERT_TRUE(WriteShippedPageScript(folder).ok());
        listView.resize(800, 600);
        listBrowser.SetBaseFolder(QString::fromStdString(folder.appPath()));
        session.subjects = {"药学专业知识一"};
    }
    // Adds n questions of one kind, all with key B, then builds the chapter's paper and keeps its
    // key in the session. Other questions a test wants in the paper must be added before this
    // call, as the keypad test does with its essay.
    void Chapter(int n, const std::string& kind = "单项选择题") {
        for (int i = 1; i <= n; ++i) {
            TestQuestion q{.kind = kind};
            q.stem = "第" + std::to_string(i) + "题";
            q.key = "B";
            AddQuestion(q);
        }
        // The subject inside this key is the one SetUp puts into session.subjects.
        session.paperKey = papers::Zjsj2(ctx, "K_药学专业知识一_章节练习_第一章_1");
        ASSERT_FALSE(session.paperKey.empty());
    }
    // Reads the stored answer of question n straight from the work database, so it proves that an
    // answer was saved and not merely shown. The query filters by question number alone, which
    // suits a test with a single paper. A missing row gives empty text.
    std::string Sheet(int n) {
        auto v = root->databases()
                     .work.QueryValue("select 正确项 from 输入表 where 题号 = ?", {n})
                     .value();
        return v ? v->asText() : "";
    }
    // A script that yields nothing gives "<no answer>", which keeps it apart from a real empty
    // string; several checks below expect exactly "".
    std::string Js(app::WebPageBrowser& b, const QString& expression) {
        auto v = b.Evaluate(expression);
        return v ? v->toString().toStdString() : "<no answer>";
    }
    // Looks the widget up by object name and type; the result is null when no child has both.
    template <typename T>
    T* Child(QWidget* w, const char* name) {
        return w->findChild<T*>(QString::fromUtf8(name));
    }

    // Practice by default; the keypad test switches it to Main.
    pages::ActiveWindow active = pages::ActiveWindow::Practice;
    QWebEngineView listView;  // frmMain.WebBrowser2
    // Declared after listView and before list, because each is built on the one above it and must
    // be destroyed first.
    app::WebPageBrowser listBrowser{listView};
    pages::RightWrongList list{root->databases().work, root->databases().bank, core.codec(),
                               core.display(), listBrowser};
    RecordingDialogs dialogs;
    // Counts the showMain calls, so that the hand-in can be checked to show the main window
    // exactly once.
    int mainShown = 0;
};

TEST_F(PracticeGuiTest, PractisesAChapterAndPagesTheList) {
    ASSERT_NO_FATAL_FAILURE(Chapter(25));
    app::PracticeWindow* w = root->OpenPractice({.showMain = [this] { ++mainShown; },
                                                 .hideMain = [] {},
                                                 .displayDialog = [] {},
                                                 .calculator = [] {},
                                                 .questionDialogs = &dialogs});
    ASSERT_NE(w, nullptr);
    // Turns null when the window object is destroyed. After the hand-in w, page and label1 must
    // not be used; this pointer is what can still be asked.
    QPointer<app::PracticeWindow> window = w;
    auto& page = w->page();
    // The first question's element exists once the page is loaded; before that a click script
    // would find nothing.
    ASSERT_TRUE(WaitUntil([&] { return page.ElementText("txzt_z1_1").has_value(); }));
    auto* label1 = Child<QLabel>(w, "Label1");
    // 25 questions at 20 a page make two pages, the second with the 5 left over.
    EXPECT_EQ(label1->text().toStdString(), "(20题/页,第1页,共2页)");
    EXPECT_EQ(Child<QComboBox>(w, "Combo1")->count(), 2);
    // The tree's nodes carry the main tree's pictures and their full text as a tooltip.
    auto* trv = Child<QTreeWidget>(w, "trv");
    ASSERT_GT(trv->topLevelItemCount(), 0);
    QTreeWidgetItem* subject = trv->topLevelItem(0);
    // QIcon has no comparison of its own, so the icons are compared pixel by pixel at 16 x 16.
    auto picture = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
    EXPECT_EQ(picture(subject->icon(0)), picture(app::NodePicture(true)));
    ASSERT_GT(subject->childCount(), 0);
    EXPECT_EQ(picture(subject->child(0)->icon(0)), picture(app::NodePicture(false)));
    // If both pictures were alike, the two comparisons above could not tell a subject node from
    // its child.
    EXPECT_NE(picture(app::NodePicture(true)), picture(app::NodePicture(false)));
    EXPECT_EQ(subject->toolTip(0), subject->text(0));

    // Answer question 3 by a click in the page.
    page.page().runJavaScript(QStringLiteral("document.getElementById('ID_3_B@3').click();"));
    // The click runs in the page's own process and its answer comes back later, hence the wait; on
    // a timeout the stored value is printed.
    ASSERT_TRUE(WaitUntil([&] { return Sheet(3) == "B"; })) << Sheet(3);
    EXPECT_EQ(Js(page, QStringLiteral("document.getElementById('ksdaID_3_3').textContent")), "B");

    // Page 2 by its button; question 21 answered there.
    QTest::mouseClick(Child<QPushButton>(w, "XPButton12"), Qt::LeftButton);
    // Element 21_21 belongs to the second page, so finding it proves that the new page has
    // replaced the old one.
    ASSERT_TRUE(WaitUntil([&] { return page.ElementText("txzt_z21_21").has_value(); }));
    EXPECT_EQ(label1->text().toStdString(), "(20题/页,第2页,共2页)");
    page.page().runJavaScript(QStringLiteral("document.getElementById('ID_1_C@21').click();"));
    ASSERT_TRUE(WaitUntil([&] { return Sheet(21) == "C"; })) << Sheet(21);
    QTest::mouseClick(Child<QPushButton>(w, "XPButton12"), Qt::LeftButton);
    // A press on the last page brings the message instead of a third page.
    EXPECT_EQ(prompt.messages.back(), shell::kPracticeLastPage);

    // Hand in: the window closes, the main window shows, the list shows every judged row.
    prompt.yesNoAnswers = {true};
    QTest::mouseClick(Child<QPushButton>(w, "XPButton13"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(mainShown, 1);
    ASSERT_TRUE(WaitUntil([&] { return listBrowser.ElementText("0").has_value(); }));
    EXPECT_EQ(list.state().status, "正误明细情况显示完毕!(20题/页,第1页,共2页)");
    list.XPButton4_Click();
    EXPECT_EQ(list.state().status, "正误明细情况显示完毕!(20题/页,第2页,共2页)");
    list.Combo1_Click("回答正确的题目");
    // Question 3 was answered B, the key, and question 21 was answered C. That leaves one right,
    // one wrong and 25 - 2 = 23 not done.
    EXPECT_EQ(list.state().rowCount, 1);
    EXPECT_EQ(list.state().status, "正误明细情况显示完毕!(1题/页,第1页,共1页)");
    list.Combo1_Click("未做的题目");
    EXPECT_EQ(list.state().rowCount, 23);
    list.XPButton6_Click();
    // 23 rows still fill two pages, 20 and 3, so there is a second page to go to.
    EXPECT_EQ(list.state().page, 2);
    // The explanation folds out in the page.
    EXPECT_EQ(Js(listBrowser, QStringLiteral("document.getElementById('0').style.display")),
              "none");
    listBrowser.page().runJavaScript(QStringLiteral("displaySubs('0');"));
    // An empty inline display value means that the element is no longer hidden by its own style.
    ASSERT_TRUE(WaitUntil([&] {
        return Js(listBrowser, QStringLiteral("document.getElementById('0').style.display")) == "";
    }));
}

// A paper cleared for a redo shows its questions unanswered: no option is ticked from the
// answer the study record still holds.
TEST_F(PracticeGuiTest, AClearedPaperShowsNoTickedOption) {
    ASSERT_NO_FATAL_FAILURE(Chapter(3));
    app::PracticeWindow* w = root->OpenPractice({.showMain = [] {},
                                                 .hideMain = [] {},
                                                 .displayDialog = [] {},
                                                 .calculator = [] {},
                                                 .questionDialogs = &dialogs});
    ASSERT_NE(w, nullptr);
    auto& page = w->page();
    ASSERT_TRUE(WaitUntil([&] { return page.ElementText("txzt_z1_1").has_value(); }));
    const QString ticked = QStringLiteral("document.getElementById('ID_3_B@3').checked");
    page.page().runJavaScript(QStringLiteral("document.getElementById('ID_3_B@3').click();"));
    ASSERT_TRUE(WaitUntil([&] { return Sheet(3) == "B"; })) << Sheet(3);
    // Drawn again: the answer ticks its option.
    QTest::mouseClick(Child<QPushButton>(w, "XPbutton1"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Js(page, ticked) == "true"; }));

    // The answers cleared as a redo leaves them.
    ASSERT_TRUE(
        root->databases()
            .work.Execute("UPDATE 输入表 SET 正确项 = '未做' WHERE 卷号 = ?", {session.paperKey})
            .ok());
    // Emptying the page first makes the next wait meaningful: the element can only come back
    // through a fresh drawing, not from the page already there.
    page.page().runJavaScript(QStringLiteral("document.body.innerHTML = '';"));
    QTest::mouseClick(Child<QPushButton>(w, "XPbutton1"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return page.ElementText("txzt_z1_1").has_value(); }));
    EXPECT_EQ(Js(page, ticked), "false");
    // Counts ticks over the whole page, so a tick on another question or option would show too. Js
    // returns text, hence "0" in quotes.
    EXPECT_EQ(Js(page, QStringLiteral("document.querySelectorAll('input:checked').length")), "0");
    EXPECT_EQ(Js(page, QStringLiteral("document.getElementById('ksdaID_3_3').textContent")), "");
    w->close();
}

TEST_F(PracticeGuiTest, KeypadAnswersTheMainTestPageButNotItsTextFields) {
    active = pages::ActiveWindow::Main;
    // Added before the two choice questions, yet it ends up as question 3 of the paper, so numbers
    // here do not follow the order of adding.
    TestQuestion essay{.kind = "简答题"};
    essay.options = {"参考"};
    AddQuestion(essay);
    ASSERT_NO_FATAL_FAILURE(Chapter(2));
    session.keypadOption = true;
    session.testPanelActive = true;
    QWebEngineView& view = root->mainView();
    view.resize(900, 700);
    view.show();
    view.activateWindow();
    // Keyboard focus needs an active window; without it the page's text field could not report
    // focus later on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // The feed gets the view, the poller and a test for text-field focus, which is what separates
    // an answer key from typed text.
    app::KeypadFeed feed(view, core.mainPoller(),
                         [this] { return app::PageFocusInTextField(root->mainBrowser()); });
    ASSERT_TRUE(papers::Ksksaa(ctx).ok());
    ASSERT_TRUE(WaitUntil([&] { return root->mainBrowser().ElementText("txzt_z1").has_value(); }));
    // A web engine view hands its keyboard focus to an inner widget, so the keys must be sent
    // there; the view itself serves when there is no such widget.
    QWidget* keys = view.focusProxy() ? view.focusProxy() : &view;
    keys->setFocus();

    // Keypad 8 stands for option B, as 7 further down stands for A; "+" moves on to the next
    // question.
    QTest::keyClick(keys, Qt::Key_8, Qt::KeypadModifier);
    ASSERT_TRUE(WaitUntil([&] { return Sheet(1) == "B"; })) << Sheet(1);
    QTest::keyClick(keys, Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_TRUE(WaitUntil([&] { return session.questionNumberText == "2"; }));
    QTest::keyClick(keys, Qt::Key_7);  // the main row's 7
    ASSERT_TRUE(WaitUntil([&] { return Sheet(2) == "A"; })) << Sheet(2);
    QTest::keyClick(keys, Qt::Key_Equal);  // the key of "+"
    ASSERT_TRUE(WaitUntil([&] { return session.questionNumberText == "3"; }));

    // Question 3 is the subjective one: "-" typed into its answer box is text.
    root->mainBrowser().page().runJavaScript(
        QStringLiteral("document.getElementsByName('ID_3')[0].focus();"));
    // The focus script runs later than its call; a key sent too early would still count as a
    // command.
    ASSERT_TRUE(WaitUntil([&] { return app::PageFocusInTextField(root->mainBrowser()); }));
    QTest::keyClick(keys, Qt::Key_Minus, Qt::KeypadModifier);
    // The number is expected to stay the same, so there is no change to wait for; a fixed pause
    // gives a wrong move time to happen.
    QTest::qWait(200);
    EXPECT_EQ(session.questionNumberText, "3");
    EXPECT_EQ(
        Js(root->mainBrowser(), QStringLiteral("document.getElementsByName('ID_3')[0].value")),
        "-");
}

}  // namespace
}  // namespace tavlen::testing

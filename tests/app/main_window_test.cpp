// The main window driven as a person uses it, against the stand-in server and a copy of the
// demo program folder: a chapter opened from the paper tree in "题库测试", three answers clicked
// in the page, the hand-in and its result page, and the window closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/browser/web_page_browser.h"
#include "app/login/frm_login_view.h"
#include "app/main_window/frm_main_view.h"
#include "app/main_window/main_window_assembly.h"
#include "app/main_window/node_tree_model.h"
#include "app/main_window/question_chooser_dialog.h"
#include "app/records/frmzjsj_dialog.h"
#include "app/root/app_root.h"
#include "app/support/demo_folder.h"
#include "app/support/qt_wait.h"
#include "shell/base/not_available.h"
#include "support/fake_ui.h"
#include "support/standin.h"
#include "support/temp_dir.h"

namespace tavlen::testing {
namespace {

class MainWindowGuiTest : public ::testing::Test {
  protected:
    // appPath is already filled here, since member initialisers run before SetUp. A failed ASSERT
    // in SetUp makes gtest skip the test body, so the tests can use root without checking it.
    void SetUp() override {
        root = OpenDemoRoot(server, appPath, prompt, surroundings);
        ASSERT_NE(root, nullptr);
    }
    // The root is torn down here while the server, the demo folder and the fakes still exist;
    // those go later, with the fixture itself.
    void TearDown() override { root.reset(); }

    papers::TestSession& session() { return root->core().session(); }
    // Dereferences the main window without a check, so it may be called only after SignIn or
    // OpenMainWindow has produced one.
    app::MainWindowAssembly& window() { return *root->mainWindow(); }

    // Returns the result as text, which is why callers compare a JavaScript boolean with "true". A
    // missing result becomes "<no answer>", which matches none of the expected texts, so a polling
    // caller simply tries again.
    std::string Js(const QString& expression) {
        auto v = root->mainBrowser().Evaluate(expression);
        return v ? v->toString().toStdString() : "<no answer>";
    }
    // Reads the answer from the work database and not from the page, so it shows that a click got
    // all the way to storage. A missing row and an empty value both come back as "".
    std::string Sheet(int n) {
        auto v = root->databases().work.QueryValue("SELECT 正确项 FROM 输入表 WHERE 题号 = ?", {n});
        return v ? v->asText() : "";
    }
    template <typename T>
    T* Find(const char* name) {
        // The search covers all descendants of the main view, not just direct children, so dialogs
        // parented to it are found as well. The result is null when no child has both this name
        // and this type.
        return window().view().findChild<T*>(QString::fromUtf8(name));
    }
    // Clicks option `letter` of the question on screen with the mouse, where the page shows it.
    void ClickOption(int n, char letter) {
        // Option B of question 3 has the id ID_1_B@3.
        const QString id = QStringLiteral("ID_1_%1@%2").arg(QLatin1Char(letter)).arg(n);
        // The question's page loads on its own time, so the option may not exist yet. A failed
        // ASSERT in a helper like this one leaves just the helper: the failure is recorded, but
        // the calling test goes on.
        ASSERT_TRUE(WaitUntil([&] {
            return Js(QStringLiteral("!!document.getElementById('%1')").arg(id)) == "true";
        })) << id.toStdString();
        // Measured once the page and its pictures are in place (they move the options).
        ASSERT_TRUE(WaitUntil([&] {
            return Js(QStringLiteral("document.readyState == 'complete' && "
                                     "Array.from(document.images).every(i => i.complete)")) ==
                   "true";
        }));
        // The rectangle is relative to the visible part of the page, so the option is scrolled
        // into view before it is measured; the other order would give a position that no longer
        // holds. Both numbers travel as one JSON string because Js hands back text.
        const std::string rect =
            Js(QStringLiteral("(function(){var e=document.getElementById('%1');"
                              "e.scrollIntoView({block:'center'});var r=e.getBoundingClientRect();"
                              "return JSON.stringify({x:r.left+r.width/2,y:r.top+r.height/2});})()")
                   .arg(id));
        const auto o = QJsonDocument::fromJson(QByteArray::fromStdString(rect)).object();
        QWebEngineView* view = Find<QWebEngineView>("brw2");
        ASSERT_NE(view, nullptr);
        // A web view draws its page in an inner widget, which is its focus proxy and the one that
        // takes mouse input. The view itself is used when there is no proxy.
        QWidget* target = view->focusProxy() ? view->focusProxy() : view;
        const QPoint at(o["x"].toInt(), o["y"].toInt());
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        // The offscreen platform does not always hand synthetic mouse input to the page: then
        // the option is clicked by the page itself.
        if (!WaitUntil([&] { return !Sheet(n).empty(); }, 1000)) {
            // The script is only queued here and the function returns at once, so a caller still
            // has to wait for Sheet(n) before it relies on the answer.
            root->mainBrowser().page().runJavaScript(
                QStringLiteral("document.getElementById('%1').click();").arg(id));
        }
    }

    // The login window with the demo card; its success opens the main window.
    void SignIn() {
        // The card number is emptied first, so a "demo01" found in the session afterwards comes
        // from this sign-in and not from the set-up.
        session().cardNumber.clear();
        root->Start();
        app::FrmLoginView& login = root->login().view();
        auto* button = login.findChild<QPushButton*>(QStringLiteral("XPbutton1"));
        ASSERT_NE(button, nullptr);
        // A click on a disabled button does nothing, so the login form gets up to 15000 ms to
        // enable it before the card is typed.
        ASSERT_TRUE(WaitUntil([&] { return button->isEnabled(); }, 15000));
        QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("txtkh")), "demo01");
        QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("txtPassword")), "tv2012");
        QTest::mouseClick(button, Qt::LeftButton);
        // There is no wait here: the click is handled before mouseClick returns, so the main
        // window has to exist and be visible by now.
        ASSERT_NE(root->mainWindow(), nullptr);
        ASSERT_TRUE(window().view().isVisible());
    }

    // The first chapter of the tree, clicked; the mode chooser answered with the mode button
    // (Command1(0) "题库测试", Command1(1) "题库练习").
    void OpenFirstChapterInTestMode(const char* modeButton = "Command1(0)") {
        auto* trv = Find<QTreeView>("trv");
        ASSERT_NE(trv, nullptr);
        // The cast is unchecked and holds as long as the tree shows NodeTreeModel directly.
        // Putting a proxy model in between would break it, here and in the practice state test.
        auto* model = static_cast<app::NodeTreeModel*>(trv->model());
        QModelIndex chapter;
        // Asks for one hit at most, searching below the top level for a key that starts with "K_".
        // With no hit the loop body does not run and chapter stays invalid, which the next
        // assertion reports.
        for (const QModelIndex& i :
             model->match(model->index(0, 0), app::kNodeKeyRole, QStringLiteral("K_"), 1,
                          Qt::MatchStartsWith | Qt::MatchRecursive))
            chapter = i;
        ASSERT_TRUE(chapter.isValid());
        bool chose = false;
        // The answer keeps a reference to the local chose. That is sound because ClickTreeNode
        // stops the timer before it returns, so the answer cannot run after this function has
        // ended.
        AnswerDialog("frmselect", [&](QDialog& dialog) {
            chose = true;
            QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromUtf8(modeButton)),
                              Qt::LeftButton);
        });
        ClickTreeNode(chapter);
        ASSERT_TRUE(chose);
    }

    // Clicks a node of the paper tree with the mouse.
    void ClickTreeNode(const QModelIndex& node) {
        auto* trv = Find<QTreeView>("trv");
        // Scrolling to a node also expands its collapsed parents. Without that the node would have
        // no valid rectangle and the wait below would run out.
        trv->scrollTo(node);
        // The tree is laid out before the click finds its node.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window().view()));
        ASSERT_TRUE(WaitUntil([&] { return trv->visualRect(node).isValid(); }));
        // A click soon after another one at the same place would count as a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        // The click goes to the viewport and not to the tree, because visualRect is given in
        // viewport coordinates.
        QTest::mouseClick(trv->viewport(), Qt::LeftButton, {}, trv->visualRect(node).center());
        // Stops the timer even when the dialog did not show, so that a leftover answer cannot fire
        // during a later step.
        dialogAnswerer_.stop();
    }

    // Answers the modal dialog of that name once, when it shows, while the next click runs.
    void AnswerDialog(const char* name, std::function<void(QDialog&)> answer) {
        // Drops the answer connected by an earlier call. Otherwise old and new answers would both
        // run on the next timeout.
        dialogAnswerer_.disconnect();
        QObject::connect(&dialogAnswerer_, &QTimer::timeout,
                         [this, name = QString::fromUtf8(name), answer = std::move(answer)] {
                             auto* dialog = window().view().findChild<QDialog*>(name);
                             // The dialog may not exist yet, or may exist hidden; in both cases
                             // the timer keeps running and looks again 50 ms later.
                             if (!dialog || !dialog->isVisible()) return;
                             // Stopped before the answer runs, because the answer's own clicks can
                             // process events, and another timeout would then answer the same
                             // dialog twice.
                             dialogAnswerer_.stop();
                             answer(*dialog);
                         });
        dialogAnswerer_.start(50);
    }

    // Study records of the card for the first `n` questions of the subject, set as given.
    std::vector<std::string> RecordQuestions(const std::string& subject, int n,
                                             const std::string& set) {
        // The list can be shorter than n when the bank holds fewer single-choice questions of the
        // subject, so callers check its size. Ordering by 标识 makes the same questions come up on
        // every run.
        std::vector<std::string> ids;
        auto rows = root->databases().bank.Query(
            "SELECT 标识 FROM 题库表 WHERE 题型 = ? AND 单多判 = '单项选择题' ORDER BY 标识 "
            "LIMIT ?",
            {subject, n});
        EXPECT_TRUE(rows.ok());
        auto& work = root->databases().work;
        for (const auto& r : *rows) {
            ids.push_back(r[0].asText());
            EXPECT_TRUE(work.Execute("INSERT INTO xjjhb (kh, km, bs) VALUES ('demo01', ?, ?)",
                                     {subject, ids.back()})
                            .ok());
            // The set text is pasted into the statement as its column assignments, for example "cc
            // = 1, ksda = 'A'", because column names cannot be bound as parameters. The row has to
            // be inserted first, or the update would change nothing and still succeed.
            EXPECT_TRUE(work.Execute("UPDATE xjjhb SET " + set + " WHERE kh = 'demo01' AND bs = ?",
                                     {ids.back()})
                            .ok());
        }
        return ids;
    }
    // One timer serves all armed answers, so a second AnswerDialog replaces the first. A test that
    // must watch two dialogs at once brings its own timer.
    QTimer dialogAnswerer_;

    StandinServer server;
    TempDir dir;
    // Uses dir and server, and members are initialised in the order they are declared, so this
    // line must stay below both of them.
    std::string appPath = CopyDemoFolder(dir, server.baseUrl());
    FakePrompt prompt;
    RecordingSurroundings surroundings;
    std::unique_ptr<app::AppRoot> root;
};

TEST_F(MainWindowGuiTest, SignedInChapterFromTheTreeAnsweredHandedInAndClosed) {
    SignIn();
    EXPECT_TRUE(root->core().CheckWired().ok()) << root->core().CheckWired().error();
    EXPECT_FALSE(root->login().view().isVisible());
    EXPECT_EQ(session().cardNumber, "demo01");

    OpenFirstChapterInTestMode();
    ASSERT_TRUE(session().TestRunning());
    EXPECT_TRUE(session().paperKey.ends_with("_分类试卷")) << session().paperKey;
    // The start button is disabled while a test runs; after the hand-in below it has to be enabled
    // again.
    EXPECT_FALSE(Find<QPushButton>("buttks")->isEnabled());

    // Three questions answered by clicks in the page, moving on with "下一题".
    for (int n = 1; n <= 3; ++n) {
        // Question 1 is already on screen when the test starts, so the button is clicked just
        // before questions 2 and 3.
        if (n > 1) {
            QTest::mouseClick(Find<QPushButton>("SmartNetXpButton12"), Qt::LeftButton);
            ASSERT_EQ(session().mainQuestionNumber, n);
        }
        ClickOption(n, 'B');
        ASSERT_TRUE(WaitUntil([&] { return !Sheet(n).empty(); })) << "question " << n;
    }

    // Hand-in: the result page replaces the question in brw2.
    ASSERT_TRUE(server.SetClock("2026-03-01 09:06:00").ok());
    // Makes the program read the moved server clock before the hand-in. The offline date checked
    // at the end must begin with 09:06, which it could not if the program still worked from the
    // earlier time.
    ASSERT_TRUE(root->core().serverClock().ReadNow().ok());
    QTest::mouseClick(Find<QPushButton>("buttjj"), Qt::LeftButton);
    EXPECT_FALSE(session().TestRunning());
    ASSERT_TRUE(WaitUntil([&] {
        return Js(QStringLiteral("document.body.innerText")).find("试卷名称") != std::string::npos;
    }));
    EXPECT_TRUE(Find<QPushButton>("buttks")->isEnabled());

    // Closing the window: the study-time row and the card's offline date are on the server.
    window().view().close();
    EXPECT_TRUE(root->appControl().Ending());
    bool studyRow = false;
    // The table may hold rows of other cards, so a single matching row is enough. The prefix 09:0
    // accepts a start from 09:00 to 09:09.
    for (const auto& row : server.Rows("regusertime"))
        studyRow = studyRow || (row["xxkh"].asText() == "demo01" &&
                                row["kssj"].asText().starts_with("2026-03-01 09:0"));
    EXPECT_TRUE(studyRow);
    std::string offline;
    for (const auto& row : server.Rows("userb"))
        if (row["账号"].asText() == "demo01") offline = row["离线日期"].asText();
    EXPECT_TRUE(offline.starts_with("2026-03-01 09:06")) << offline;
}

TEST_F(MainWindowGuiTest, ChapterPractisedHandedInAndTheListPagedByItsFilters) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    // Switched on beforehand, so that finding it off below proves that opening the practice window
    // changed it.
    session().keypadOption = true;
    OpenFirstChapterInTestMode("Command1(1)");
    app::PracticeWindow* practice = window().practiceWindow();
    ASSERT_NE(practice, nullptr);
    EXPECT_FALSE(session().keypadOption);  // keypad answering is off while practising
    // A QPointer becomes null when its window is deleted, which lets the test wait for the real
    // end of the practice window. After that point neither practice nor page may be used.
    QPointer<app::PracticeWindow> open = practice;
    auto& page = practice->page();
    ASSERT_TRUE(WaitUntil([&] { return page.ElementText("txzt_z1_1").has_value(); }));
    page.page().runJavaScript(QStringLiteral("document.getElementById('ID_1_B@1').click();"));
    ASSERT_TRUE(WaitUntil([&] { return Sheet(1) == "B"; })) << Sheet(1);

    // The practice window's calculator is the real one, over the practice window.
    QString shown;
    QWidget* shownParent = nullptr;
    // Queued before the click because the calculator holds the click in its own event loop until
    // it is closed. The timer fires inside that loop, notes the dialog and presses its close
    // button; otherwise mouseClick would not return.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        shown = modal->objectName();
        shownParent = modal->parentWidget();
        QTest::mouseClick(modal->findChild<QPushButton*>("Command13"), Qt::LeftButton);
    });
    // Emptied so that the check after the calculator sees just what this click caused: a launcher
    // that is not built would have left a message here.
    prompt.messages.clear();
    QTest::mouseClick(practice->findChild<QPushButton*>(QStringLiteral("XPbutton3")),
                      Qt::LeftButton);
    EXPECT_EQ(shown, "frmjsq");
    EXPECT_EQ(shownParent, practice);
    EXPECT_TRUE(prompt.messages.empty());

    // The hand-in asks for confirmation during the click, so the yes must be waiting in the fake
    // prompt beforehand.
    prompt.yesNoAnswers = {true};
    QTest::mouseClick(practice->findChild<QPushButton*>(QStringLiteral("XPButton13")),
                      Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return open.isNull(); }));
    EXPECT_TRUE(window().view().isVisible());
    pages::RightWrongList& list = window().rightWrongList();
    EXPECT_TRUE(list.state().status.starts_with("正误明细情况显示完毕!")) << list.state().status;

    // The list's own controls: a filter chosen in Combo1 and the paging buttons.
    auto* combo1 = Find<QComboBox>("Combo1");
    ASSERT_NE(combo1, nullptr);
    ASSERT_EQ(combo1->count(), 6);
    combo1->setFocus();
    QTest::keyClick(combo1, Qt::Key_Down);  // "已标记的题目": nothing is marked
    EXPECT_EQ(list.state().filter, "已标记的题目");
    EXPECT_EQ(Find<QLabel>("Label2")->text().toStdString(), std::string(pages::kNoRightWrongRows));
    QTest::keyClick(combo1, Qt::Key_Down);  // "未标记的题目": every question
    EXPECT_EQ(list.state().filter, "未标记的题目");
    // The expected count is read from the table itself, so the test does not depend on how many
    // questions the demo chapter has.
    const auto rows = root->databases().work.QueryValue("SELECT count(*) FROM zwb WHERE 标记 = 0");
    ASSERT_TRUE(rows);
    const int total = static_cast<int>(rows->asInt());
    ASSERT_GT(total, 0);
    EXPECT_EQ(list.state().rowCount, total);
    // Rounds up to whole pages of 20 rows: 45 rows give 64 / 20 = 3 pages, and 40 rows give 59 /
    // 20 = 2.
    const int pages = (total + 19) / 20;
    QTest::mouseClick(Find<QPushButton>("XPButton6"), Qt::LeftButton);
    EXPECT_EQ(list.state().page, pages);
    QTest::mouseClick(Find<QPushButton>("XPButton4"), Qt::LeftButton);  // past the last page
    EXPECT_EQ(list.state().page, pages);
    QTest::mouseClick(Find<QPushButton>("XPButton7"), Qt::LeftButton);
    // The status line names the rows on the page, which is fewer than 20 for a short list. With 7
    // rows it reads 7 per page and (7 + 6) / 7 = 1 page; with 45 rows it reads 20 per page and 3
    // pages.
    const int size = std::min(total, 20);
    EXPECT_EQ(Find<QLabel>("Label2")->text().toStdString(),
              "正误明细情况显示完毕!(" + std::to_string(size) + "题/页,第1页,共" +
                  std::to_string((total + size - 1) / size) + "页)");
}

TEST_F(MainWindowGuiTest, QuestionChooserJumpsToTheChosenQuestion) {
    SignIn();
    OpenFirstChapterInTestMode();
    bool opened = false;
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* dialog =
            window().view().findChild<app::QuestionChooserDialog*>(QStringLiteral("frmbj2"));
        // The click script runs later, so the dialog can still be visible at the next timeout. The
        // opened flag keeps the link from being clicked a second time.
        if (!dialog || !dialog->isVisible() || opened) return;
        const std::string link = "happ://ct.xtjr2(3)";
        if (dialog->list()
                .Evaluate(QStringLiteral("!!document.querySelector(\"a[href='%1']\")")
                              .arg(QString::fromStdString(link)))
                ->toBool()) {
            opened = true;
            dialog->list().page().runJavaScript(
                QStringLiteral("document.querySelector(\"a[href='%1']\").click();")
                    .arg(QString::fromStdString(link)));
        }
    });
    chooser.start(100);
    QTest::mouseClick(Find<QPushButton>("SmartNetXpButton3"), Qt::LeftButton);
    chooser.stop();
    ASSERT_TRUE(opened);
    EXPECT_EQ(session().mainQuestionNumber, 3);
    // The requested question number is used up by the jump and must be back at 0, or the request
    // would still be pending.
    EXPECT_EQ(session().jumpToQuestion, 0);
    EXPECT_FALSE(session().questionChooserOpen);
    EXPECT_EQ(Find<QLabel>("ts4")->text().toStdString(), shell::kAnswerStatus);
}

// Runs `act` on the modal dialog `name` once it shows while `start` runs; false when it never did.
bool OnDialog(const char* name, const std::function<void(QDialog&)>& act,
              const std::function<void()>& start) {
    bool done = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Looks at the active modal widget and not at the children of the main view, so it finds a
        // dialog whatever its parent is. Since start blocks while the dialog is open, act has to
        // bring about its closing.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (done || !dialog || dialog->objectName() != QString::fromUtf8(name)) return;
        // Set before act runs, because act may process events and let the timer fire again on the
        // same dialog.
        done = true;
        act(*dialog);
    });
    poll.start(100);
    start();
    poll.stop();
    return done;
}

// Clicks the link of a page once the page shows it.
void ClickLink(app::WebPageBrowser& page, const QString& href) {
    // The same expression serves twice, first to test that the link exists and then to click it.
    // The href is placed between quotes in the selector, so it must not contain quotes itself.
    const QString link = QStringLiteral("document.querySelector(\"a[href='%1']\")").arg(href);
    ASSERT_TRUE(WaitUntil([&] {
        auto v = page.Evaluate(QStringLiteral("!!") + link);
        return v && v->toBool();
    })) << href.toStdString();
    page.page().runJavaScript(link + QStringLiteral(".click();"));
}

TEST_F(MainWindowGuiTest, PapersComposedFromThePanelAndARecentPaperRedoneFromItsResult) {
    SignIn();
    OpenFirstChapterInTestMode();
    // Kept because the session's key changes with later papers, while the reopened paper and its
    // wrong-question paper are both checked against this one.
    const std::string chapterPaper = session().paperKey;
    auto& work = root->databases().work;
    // Question 1 rated three stars in the rating dialog, then answered wrongly.
    ASSERT_TRUE(OnDialog(
        "frmxjrd",
        [](QDialog& d) {
            QTest::mouseClick(d.findChild<QRadioButton*>(QStringLiteral("xj3")), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmd")), Qt::LeftButton);
        },
        [&] { QTest::mouseClick(Find<QPushButton>("XPButton12"), Qt::LeftButton); }));
    EXPECT_EQ(
        work.QueryValue("SELECT xj FROM xjjhb WHERE bs = ?", {session().QuestionId(1)})->asInt(),
        3);
    const std::string key =
        work.QueryValue("SELECT 正确项 FROM 测试表 WHERE 卷号 = ? AND 题号 = 1", {chapterPaper})
            ->asText();
    // Picks an answer that must be wrong: A unless the key contains it, otherwise B. For the key
    // "C" that is A; for the key "A" it is B.
    ClickOption(1, key.find('A') == std::string::npos ? 'A' : 'B');
    ASSERT_TRUE(WaitUntil([&] { return !Sheet(1).empty(); }));
    QTest::mouseClick(Find<QPushButton>("buttjj"), Qt::LeftButton);
    ASSERT_FALSE(session().TestRunning());

    // A smart paper and a three-star paper from the panel of the settings tab.
    QTest::mouseClick(Find<QPushButton>("tabcmd(2)"), Qt::LeftButton);
    ASSERT_TRUE(Find<QWidget>("Frame2")->isVisible());
    auto papersOf = [&](const char* category) {
        return work.QueryValue("SELECT count(*) FROM 试卷表 WHERE 试卷类别 = ?", {category})
            ->asInt();
    };
    QTest::mouseClick(Find<QPushButton>("XPButton3"), Qt::LeftButton);
    EXPECT_EQ(papersOf("综合试卷"), 1);
    // The star count the next click asks for. Question 1 was rated three stars above, so there is
    // a question to build the paper from.
    prompt.inputAnswers = {"3"};
    QTest::mouseClick(Find<QPushButton>("XPButton9"), Qt::LeftButton);
    EXPECT_EQ(papersOf("星级试卷"), 1);
    auto* deletions = Find<QComboBox>("Combtqsj");
    EXPECT_EQ(deletions->count(), 2);

    // The chapter paper opened again from the recent-paper dialog, in test mode.
    bool chose = false;
    // The mode chooser follows from the link clicked in the recent-paper dialog, so two dialogs
    // have to be watched in one step. This timer handles the chooser while OnDialog polls for the
    // other.
    QTimer modeClicker;
    QObject::connect(&modeClicker, &QTimer::timeout, [&] {
        auto* dialog = window().view().findChild<QDialog*>(QStringLiteral("frmselect"));
        if (!dialog || !dialog->isVisible() || chose) return;
        chose = true;
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command1(0)")),
                          Qt::LeftButton);
    });
    modeClicker.start(50);
    ASSERT_TRUE(OnDialog(
        "frmzjsj",
        [](QDialog& d) {
            ClickLink(static_cast<app::FrmzjsjDialog&>(d).list(),
                      QStringLiteral("happ://ct.zjsj(1)"));
        },
        [&] { QTest::mouseClick(Find<QPushButton>("XPButton13"), Qt::LeftButton); }));
    ASSERT_TRUE(WaitUntil([&] { return session().TestRunning(); }));
    modeClicker.stop();
    EXPECT_EQ(session().paperKey, chapterPaper);

    // Handed in again; "错题重做" on the result page starts the paper of its wrong question.
    QTest::mouseClick(Find<QPushButton>("buttjj"), Qt::LeftButton);
    ASSERT_FALSE(session().TestRunning());
    ClickLink(root->mainBrowser(), QStringLiteral("happ://ct.ctcza"));
    ASSERT_TRUE(WaitUntil([&] { return session().TestRunning(); }));
    EXPECT_EQ(session().paperKey, chapterPaper + "_错题试卷");
    // Question 1 was answered wrongly and the rest were left open, so one question shows that
    // unanswered ones are not taken into this paper.
    EXPECT_EQ(session().testQuestionCount, 1);
}

TEST_F(MainWindowGuiTest, TabsTreeButtonsAndLaunchersNotBuiltYet) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    QTest::mouseClick(Find<QPushButton>("tabcmd(9)"), Qt::LeftButton);
    EXPECT_TRUE(Find<QWidget>("Framesybz")->isVisible());
    EXPECT_FALSE(Find<QWidget>("frametkcs")->isVisible());
    QTest::mouseClick(Find<QPushButton>("tabcmd(0)"), Qt::LeftButton);
    EXPECT_TRUE(Find<QWidget>("frametkcs")->isVisible());
    EXPECT_TRUE(session().testPanelActive);

    // The same button hides the tree on the first click and brings it back on the second.
    QTest::mouseClick(Find<QPushButton>("PushButton4"), Qt::LeftButton);
    EXPECT_FALSE(Find<QTreeView>("trv")->isVisible());
    QTest::mouseClick(Find<QPushButton>("PushButton4"), Qt::LeftButton);
    EXPECT_TRUE(Find<QTreeView>("trv")->isVisible());

    prompt.messages.clear();
    QTest::mouseClick(Find<QPushButton>("cmdxxjd"), Qt::LeftButton);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{shell::kNotAvailableYet});

    // The calculator opens modally, computes and closes with its own button.
    QString shown;
    QString display;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        shown = modal->objectName();
        // The keys enter 6 times 7 and ask for the result. The display puts a blank before a
        // positive number, hence " 42" below.
        for (const char* key : {"Command1(6)", "Command2(3)", "Command1(7)", "Command2(4)"}) {
            QTest::mouseClick(modal->findChild<QPushButton*>(key), Qt::LeftButton);
        }
        display = modal->findChild<QLabel*>("Label2")->text();
        QTest::mouseClick(modal->findChild<QPushButton*>("Command13"), Qt::LeftButton);
    });
    QTest::mouseClick(Find<QPushButton>("SmartNetXpButton2"), Qt::LeftButton);
    EXPECT_EQ(shown, "frmjsq");
    EXPECT_EQ(display, " 42");
}

TEST_F(MainWindowGuiTest, SettingsTabStoresAKindCountTypedIntoItsPage) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    // Does for a named view what Js does for the main browser: it starts the script, then waits
    // until the callback has filled out, so that the result can be returned like that of an
    // ordinary call.
    auto js = [&](const char* view, const QString& script) {
        std::optional<QString> out;
        Find<QWebEngineView>(view)->page()->runJavaScript(
            script, [&](const QVariant& r) { out = r.toString(); });
        EXPECT_TRUE(WaitUntil([&] { return out.has_value(); }));
        return out ? out->toStdString() : std::string("<no answer>");
    };
    QTest::mouseClick(Find<QPushButton>("tabcmd(2)"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] {
        return js("Webtx", QStringLiteral("!!document.querySelector(\"input[type='text']\")")) ==
               "true";
    }));
    EXPECT_TRUE(WaitUntil([&] {
        return js("brwtkgk", QStringLiteral("document.body.innerText.indexOf('题库总数') >= 0")) ==
               "true";
    }));
    // The input's id is two letters followed by the record's ID, so "sl7" gives "7". The same
    // number then addresses the input, its button and the row in txsetb.
    const std::string id = js(
        "Webtx", QStringLiteral("document.querySelector(\"input[type='text']\").id.substring(2)"));
    prompt.messages.clear();
    // Typing -30 checks that the sign is dropped: both the message and the stored value must say
    // 30. The closing 1 gives the script a plain result to hand back.
    js("Webtx", QStringLiteral("document.getElementById('sl%1').value = '-30';"
                               "document.getElementById('sz%1').click(); 1")
                    .arg(QString::fromStdString(id)));
    ASSERT_TRUE(WaitUntil([&] { return !prompt.messages.empty(); }));
    EXPECT_NE(prompt.messages.back().find("修改成功！当前数量为：30"), std::string::npos);
    auto ts = root->databases().work.QueryValue("SELECT ts FROM txsetb WHERE ID = ?",
                                                {static_cast<std::int64_t>(std::stoll(id))});
    ASSERT_TRUE(ts.has_value());
    EXPECT_EQ(ts->asText(), "30");
}

TEST_F(MainWindowGuiTest, RedoTabComposesTheWrongQuestionsAndStartsThemCleared) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    const std::string subject = window().state().subjectText;
    ASSERT_FALSE(subject.empty());
    // Two questions are recorded as answered wrongly with a saved answer A, so the test can check
    // both that they are picked and that their answers are cleared.
    const auto wrong = RecordQuestions(subject, 2, "cc = 1, ksda = 'A'");
    ASSERT_EQ(wrong.size(), 2u);

    // Filled while the dialog is open, with the chosen subject first and the ticked categories
    // after it; the dialog's widgets are not touched once the click has returned.
    QStringList categories;
    AnswerDialog("frmctcz", [&](QDialog& dialog) {
        auto* combokm = dialog.findChild<QListWidget*>(QStringLiteral("Combokm"));
        auto* listlb = dialog.findChild<QListWidget*>(QStringLiteral("Listlb"));
        if (combokm->currentItem()) categories << combokm->currentItem()->text();
        for (int i = 0; i < listlb->count(); ++i)
            if (listlb->item(i)->checkState() == Qt::Checked) categories << listlb->item(i)->text();
        auto* check1 = dialog.findChild<QCheckBox*>(QStringLiteral("Check1"));
        // On its box: the check box is wider than its box and caption.
        QTest::mouseClick(check1, Qt::LeftButton, {}, QPoint(8, check1->height() / 2));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(Find<QPushButton>("tabcmd(1)"), Qt::LeftButton);
    // This dialog is opened by a tab button and not through ClickTreeNode, so the timer has to be
    // stopped here, before the locals its answer refers to go out of scope.
    dialogAnswerer_.stop();
    // The main subject chosen, every category of it ticked.
    ASSERT_GE(categories.size(), 2);
    EXPECT_EQ(categories.front().toStdString(), subject);

    const std::string key = "错题试卷_(错题试卷)" + subject + "0";
    EXPECT_EQ(session().paperKey, key);
    EXPECT_TRUE(session().TestRunning());
    EXPECT_TRUE(Find<QWidget>("frametkcs")->isVisible());
    auto& work = root->databases().work;
    EXPECT_EQ(work.QueryValue("SELECT count(*) FROM 测试表 WHERE 卷号 = ?", {key})->asInt(), 2);
    // Check1: the saved answers are gone and question 1 is on screen again.
    EXPECT_EQ(work.QueryValue("SELECT count(*) FROM 输入表 WHERE 正确项 <> '未做'")->asInt(), 0);
    EXPECT_EQ(
        work.QueryValue("SELECT count(*) FROM xjjhb WHERE kh = 'demo01' AND ksda <> ''")->asInt(),
        0);
    EXPECT_EQ(session().mainQuestionNumber, 1);
    EXPECT_EQ(session().jumpToQuestion, 0);
}

TEST_F(MainWindowGuiTest, PracticeStateRootComposesTheStateChosenInItsChooser) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    const std::string subject = window().state().subjectText;
    const auto marked = RecordQuestions(subject, 3, "biaoji = '1'");
    ASSERT_EQ(marked.size(), 3u);
    auto* trv = Find<QTreeView>("trv");
    auto* model = static_cast<app::NodeTreeModel*>(trv->model());
    const auto roots = model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("细分试卷"),
                                    1, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(roots.size(), 1);

    // Closed with its close box: nothing is composed and nothing is said.
    QString caption;
    AnswerDialog("frmxfsj", [&](QDialog& dialog) {
        caption = dialog.windowTitle();
        dialog.close();
    });
    prompt.messages.clear();
    ClickTreeNode(roots.front());
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Tavlen系统"))) << caption.toStdString();
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_FALSE(session().TestRunning());
    // An empty state shows that closing the chooser left no choice behind, so the state found
    // after the second click comes from that click.
    EXPECT_EQ(window().panel().practiceState, "");

    // Arms a new answer for the same dialog name; the closing answer from above is disconnected by
    // this call.
    AnswerDialog("frmxfsj", [&](QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdxf(4)")),
                          Qt::LeftButton);
    });
    ClickTreeNode(roots.front());
    EXPECT_EQ(window().panel().practiceState, "已经标记");
    EXPECT_TRUE(session().paperKey.starts_with("细分试卷_(已经标记)" + subject))
        << session().paperKey;
    EXPECT_TRUE(session().TestRunning());
    // The count equals the three questions marked above, so the paper holds the marked questions
    // and no others of the subject.
    EXPECT_EQ(
        root->databases()
            .work.QueryValue("SELECT count(*) FROM 测试表 WHERE 卷号 = ?", {session().paperKey})
            ->asInt(),
        3);
}

}  // namespace
}  // namespace tavlen::testing

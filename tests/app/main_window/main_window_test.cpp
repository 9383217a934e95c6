// The main window driven as a person uses it, against the stand-in server and a copy of the
// demo program folder: a chapter opened from the paper tree in "题库测试", three answers clicked
// in the page, the hand-in and its result page, and the window closed.
#include "app/main_window/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/browser/web_page_browser.h"
#include "app/choosers/question_chooser_dialog.h"
#include "app/login/login_window.h"
#include "app/main_window/main_window_assembly.h"
#include "app/main_window/node_tree_model.h"
#include "app/records/recent_papers_dialog.h"
#include "app/review/review_window.h"
#include "app/root/app_root.h"
#include "app/support/demo_folder.h"
#include "app/support/drawn_review_window.h"
#include "app/support/main_window_fixture.h"
#include "app/support/qt_wait.h"
#include "papers/study_records.h"
#include "papers/test_run.h"
#include "shell/base/not_available.h"
#include "shell/paper_tree/paper_tree_controller.h"
#include "shell/review/exam_window_common.h"
#include "support/fake_ui.h"
#include "support/standin.h"
#include "support/temp_dir.h"

namespace tavlen::testing {
namespace {

// Counts the showings and paints of a progress bar and keeps the highest maximum it was given.
class PaintCounter : public QObject {
  public:
    // The counter works as an event filter and doesn't own the bar. With a null bar no filter is
    // installed, so the counts stay at zero and a check for more than zero fails instead of
    // crashing.
    explicit PaintCounter(QProgressBar* bar) : bar_(bar) {
        if (bar_) bar_->installEventFilter(this);
    }
    // Runs before the bar handles its own event. It returns false for every event, so the bar
    // still gets and paints everything it would without the counter.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            // The maximum is sampled at paint time, so a value set and replaced between two paints
            // isn't seen. bar_ can't be null here, because the filter is installed only on an
            // existing bar.
            maximum = std::max(maximum, bar_->maximum());
        }
        // Qt sends ShowToParent when a child is shown in its parent, even while an ancestor is
        // hidden. That makes it a count of showings which doesn't depend on a paint having taken
        // place.
        if (event->type() == QEvent::ShowToParent) ++shown;
        return false;
    }
    int paints = 0;
    int shown = 0;
    int maximum = 0;

  private:
    QProgressBar* bar_;
};

TEST_F(MainWindowGuiTest, SignedInChapterFromTheTreeAnsweredHandedInAndClosed) {
    // A fatal assertion inside a helper only leaves that helper. The wrapper turns it into an end
    // of this test, so nothing below runs on a half-finished sign-in.
    ASSERT_NO_FATAL_FAILURE(SignIn());
    EXPECT_TRUE(root->core().CheckWired().ok()) << root->core().CheckWired().error();
    EXPECT_FALSE(root->login().view().isVisible());
    EXPECT_EQ(session().cardNumber, "demo01");
    // The core's question check asks the server the login chose, with the card's password.
    EXPECT_EQ(root->core().server().serverBaseUrl.rfind(server.baseUrl(), 0), 0u)
        << root->core().server().serverBaseUrl;
    EXPECT_FALSE(root->core().server().encodedPassword.empty());

    ASSERT_NO_FATAL_FAILURE(OpenFirstChapterInTestMode());
    ASSERT_TRUE(session().TestRunning());
    EXPECT_TRUE(session().paperKey.ends_with("_分类试卷")) << session().paperKey;
    // The start button stays disabled while a test runs. The hand-in below has to enable it again.
    EXPECT_FALSE(Find<QPushButton>("buttks")->isEnabled());

    // Three questions answered by clicks in the page, moving on with "下一题".
    for (int n = 1; n <= 3; ++n) {
        // Question 1 is already on screen after opening, so the button is clicked only for
        // questions 2 and 3. The number is then checked before the option is clicked, so an answer
        // can't go to the wrong question.
        if (n > 1) {
            QTest::mouseClick(Find<QPushButton>("SmartNetXpButton12"), Qt::LeftButton);
            ASSERT_EQ(session().mainQuestionNumber, n);
        }
        ASSERT_NO_FATAL_FAILURE(ClickOption(n, 'B'));
        // The click lands in the web page and reaches the answer sheet later. Moving on before the
        // sheet has a value could leave the answer unrecorded.
        ASSERT_TRUE(WaitUntil([&] { return !Sheet(n).empty(); })) << "question " << n;
    }

    // Hand-in: the result page replaces the question in brw2.
    ASSERT_TRUE(server.SetClock("2026-03-01 09:06:00").ok());
    // The core has to read the changed server time before the hand-in and the closing, since the
    // offline date checked at the end must begin with 09:06.
    ASSERT_TRUE(root->core().serverClock().ReadNow().ok());
    QTest::mouseClick(Find<QPushButton>("buttjj"), Qt::LeftButton);
    EXPECT_FALSE(session().TestRunning());
    // The session has stopped at once, but the result page loads on its own time, so its text is
    // polled until the heading turns up.
    ASSERT_TRUE(WaitUntil([&] {
        return Js(QStringLiteral("document.body.innerText")).find("试卷名称") != std::string::npos;
    }));
    EXPECT_TRUE(Find<QPushButton>("buttks")->isEnabled());

    // Closing the window: the study-time row and the card's offline date are on the server.
    window().view().close();
    EXPECT_TRUE(root->appControl().Ending());
    // The flag gathers over all rows, so one matching row is enough wherever it stands. The prefix
    // ends at "09:0" and accepts a start from 09:00 to 09:09.
    bool studyRow = false;
    for (const auto& row : server.Rows("regusertime"))
        studyRow = studyRow || (row["xxkh"].asText() == "demo01" &&
                                row["kssj"].asText().starts_with("2026-03-01 09:0"));
    EXPECT_TRUE(studyRow);
    // Stays empty if the card has no row, and the prefix check below then fails and prints the
    // empty text.
    std::string offline;
    for (const auto& row : server.Rows("userb"))
        if (row["账号"].asText() == "demo01") offline = row["离线日期"].asText();
    EXPECT_TRUE(offline.starts_with("2026-03-01 09:06")) << offline;
}

TEST_F(MainWindowGuiTest, ChapterPractisedHandedInAndTheListPagedByItsFilters) {
    // This test opens the main window straight from the root, without going through the login
    // window.
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    // Switched on first, so that finding it off after the practice window opens proves that
    // opening the window changed it.
    session().keypadOption = true;
    ASSERT_NO_FATAL_FAILURE(OpenFirstChapterInTestMode("Command1(1)"));
    app::PracticeWindow* practice = window().practiceWindow();
    ASSERT_NE(practice, nullptr);
    EXPECT_FALSE(session().keypadOption);  // keypad answering is off while practising
    // A QPointer turns null when its object is deleted. It lets the end of the test wait for the
    // window's deletion without touching a dead pointer.
    QPointer<app::PracticeWindow> open = practice;
    // This reference belongs to the practice window and must not be used after the hand-in below.
    auto& page = practice->page();
    // The element exists only once the question page has loaded. Clicking earlier would call
    // click() on null in the script and no answer would arrive.
    ASSERT_TRUE(WaitUntil([&] { return page.ElementText("txzt_z1_1").has_value(); }));
    page.page().runJavaScript(QStringLiteral("document.getElementById('ID_1_B@1').click();"));
    ASSERT_TRUE(WaitUntil([&] { return Sheet(1) == "B"; })) << Sheet(1);

    // The practice window's calculator is the real one, over the practice window.
    QString shown;
    QWidget* shownParent = nullptr;
    // Queued before the click, because the click enters the calculator's own event loop and
    // returns only when the calculator closes. The timer fires inside that loop, notes what is
    // open and closes it with Command13.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal window, shown stays empty and the name check after the click reports it.
        if (!modal) return;
        shown = modal->objectName();
        shownParent = modal->parentWidget();
        QTest::mouseClick(modal->findChild<QPushButton*>("Command13"), Qt::LeftButton);
    });
    // Cleared so that the check for no messages covers the calculator button alone.
    prompt.messages.clear();
    QTest::mouseClick(practice->findChild<QPushButton*>(QStringLiteral("XPbutton3")),
                      Qt::LeftButton);
    EXPECT_EQ(shown, "frmjsq");
    EXPECT_EQ(shownParent, practice);
    EXPECT_TRUE(prompt.messages.empty());

    // Prepares the "yes" for the question asked at the hand-in, which has to be in place before
    // the button is clicked.
    prompt.yesNoAnswers = {true};
    QTest::mouseClick(practice->findChild<QPushButton*>(QStringLiteral("XPButton13")),
                      Qt::LeftButton);
    // The practice window is deleted some time after the click, so its disappearance is waited
    // for. Only then are the main window and its list examined.
    ASSERT_TRUE(WaitUntil([&] { return open.isNull(); }));
    EXPECT_TRUE(window().view().isVisible());
    pages::RightWrongList& list = window().rightWrongList();
    EXPECT_TRUE(list.state().status.starts_with("正误明细情况显示完毕!")) << list.state().status;

    // The list's own controls: a filter chosen in Combo1 and the paging buttons.
    auto* combo1 = Find<QComboBox>("Combo1");
    ASSERT_NE(combo1, nullptr);
    ASSERT_EQ(combo1->count(), 6);
    // The key presses go through the combo box like a person's, so it takes the focus first. Each
    // Down key moves the choice by one entry and applies that filter at once.
    combo1->setFocus();
    QTest::keyClick(combo1, Qt::Key_Down);  // "已标记的题目": nothing is marked
    EXPECT_EQ(list.state().filter, "已标记的题目");
    EXPECT_EQ(Find<QLabel>("Label2")->text().toStdString(), std::string(pages::kNoRightWrongRows));
    QTest::keyClick(combo1, Qt::Key_Down);  // "未标记的题目": every question
    EXPECT_EQ(list.state().filter, "未标记的题目");
    // The expected number comes from the work database itself, so the test doesn't depend on how
    // many questions the demo chapter holds.
    const auto rows =
        root->databases().work.QueryValue("SELECT count(*) FROM zwb WHERE 标记 = 0").value();
    ASSERT_TRUE(rows);
    const int total = static_cast<int>(rows->asInt());
    ASSERT_GT(total, 0);
    EXPECT_EQ(list.state().rowCount, total);
    // Rounds up to whole pages of 20: 40 rows give 59 / 20 = 2 pages, 41 rows give 60 / 20 = 3.
    const int pages = (total + 19) / 20;
    QTest::mouseClick(Find<QPushButton>("XPButton6"), Qt::LeftButton);
    EXPECT_EQ(list.state().page, pages);
    QTest::mouseClick(Find<QPushButton>("XPButton4"), Qt::LeftButton);  // past the last page
    EXPECT_EQ(list.state().page, pages);
    // The panel: the filter under its label, the page in WebBrowser2, and both progress bars
    // painted while a page is built, hidden once it is written.
    QTest::mouseClick(Find<QPushButton>("tabcmd(4)"), Qt::LeftButton);
    auto* frame = Find<QWidget>("Framezwmx");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isVisible());
    const auto labels = frame->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) {
        return l->text() == QStringLiteral("选择显示内容") && l->buddy() == combo1 &&
               l->isVisible();
    }));
    auto* webBrowser2 = Find<QWebEngineView>("WebBrowser2");
    ASSERT_NE(webBrowser2, nullptr);
    EXPECT_TRUE(frame->isAncestorOf(webBrowser2));
    EXPECT_TRUE(webBrowser2->isVisible());
    // Both counters must be in place before the click that rebuilds the page, since the bars are
    // shown and hidden again during that one click.
    PaintCounter pbar2(Find<QProgressBar>("pbar2"));
    PaintCounter progressBar1(Find<QProgressBar>("ProgressBar1"));
    QTest::mouseClick(Find<QPushButton>("XPButton7"), Qt::LeftButton);
    // No event loop runs between the click and this check, so these paints took place while the
    // click was being handled.
    EXPECT_GT(pbar2.paints, 0);
    EXPECT_GT(pbar2.shown, 0);
    EXPECT_GT(progressBar1.shown, 0);  // painted where it stands, beside the paper tree
    // The bar counts the rows of the page being built and not of the whole list: 45 rows give a
    // maximum of 20, 7 rows give 7.
    EXPECT_EQ(pbar2.maximum, std::min(total, 20));
    EXPECT_FALSE(Find<QProgressBar>("pbar2")->isVisible());
    EXPECT_FALSE(Find<QProgressBar>("ProgressBar1")->isVisible());
    // The page's text comes through a callback after the call has returned. Each poll asks again
    // and looks at whatever text has arrived so far.
    QString text;
    EXPECT_TRUE(WaitUntil([&] {
        webBrowser2->page()->toPlainText([&](const QString& t) { text = t; });
        return text.contains(QStringLiteral("题型/题号"));
    }));
    // The status names the rows per page, which shrinks when the list is shorter than 20. With 7
    // rows the size is 7 and the pages are 13 / 7 = 1; with 45 rows they are 20 and 64 / 20 = 3.
    const int size = std::min(total, 20);
    EXPECT_EQ(Find<QLabel>("Label2")->text().toStdString(),
              "正误明细情况显示完毕!(" + std::to_string(size) + "题/页,第1页,共" +
                  std::to_string((total + size - 1) / size) + "页)");
}

TEST_F(MainWindowGuiTest, OpensCentredAndItsTreeShowsLongChapterNamesInFull) {
    SignIn();
    app::FrmMainView& view = window().view();
    EXPECT_EQ(view.size(), QSize(754, 544));
    // Measured with the window frame and against the available area, so a task bar counts as space
    // the window can't use.
    const QPoint offCentre =
        view.frameGeometry().center() - view.screen()->availableGeometry().center();
    // The distance is the sum of both offsets without their signs. An offset of (2, -2) gives 4
    // and passes, (3, 2) gives 5 and fails.
    EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << "," << offCentre.y();

    // The option shuffle, which the papers do not do, cannot be ticked and says so.
    auto* checkxxsj = Find<QCheckBox>("Checkxxsj");
    ASSERT_NE(checkxxsj, nullptr);
    EXPECT_FALSE(checkxxsj->isEnabled());
    EXPECT_TRUE(checkxxsj->toolTip().contains(QStringLiteral("不起作用")));

    auto* trv = Find<QTreeView>("trv");
    ASSERT_NE(trv, nullptr);
    // A collapsed row has no rectangle on screen, so the whole tree is opened before any row is
    // measured. The short wait lets the view finish its layout.
    trv->expandAll();
    QTest::qWait(50);
    // The wildcard with recursion and a hit limit of -1 returns the nodes of every level, not just
    // the top one.
    const QModelIndexList all =
        trv->model()->match(trv->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("*"), -1,
                            Qt::MatchWildcard | Qt::MatchRecursive);
    ASSERT_FALSE(all.isEmpty());
    // Length is compared in characters, and the strict comparison keeps the first of several
    // equally long names.
    QModelIndex longest = all.front();
    for (const QModelIndex& i : all)
        if (i.data().toString().size() > longest.data().toString().size()) longest = i;
    const QString text = longest.data().toString();
    EXPECT_EQ(longest.data(Qt::ToolTipRole).toString(), text);
    EXPECT_FALSE(longest.data(Qt::DecorationRole).value<QIcon>().isNull());
    // The column is as wide as the text, and the tree scrolls sideways to it.
    EXPECT_GE(
        trv->columnWidth(0) - trv->visualRect(longest).left() + trv->horizontalScrollBar()->value(),
        trv->fontMetrics().horizontalAdvance(text));
    // A maximum above zero means the column is wider than the visible part of the tree, so there
    // is something to scroll to.
    EXPECT_GT(trv->horizontalScrollBar()->maximum(), 0);
}

TEST_F(MainWindowGuiTest, QuestionChooserJumpsToTheChosenQuestion) {
    ASSERT_NO_FATAL_FAILURE(SignIn());
    ASSERT_NO_FATAL_FAILURE(OpenFirstChapterInTestMode());
    // Serves as proof that the link was found, and keeps later ticks of the timer from clicking it
    // a second time.
    bool opened = false;
    // The chooser is worked by a repeating timer, because the click that opens it is still being
    // handled while the dialog is up. The timer therefore starts before that click and stops after
    // it.
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* dialog =
            window().view().findChild<app::QuestionChooserDialog*>(QStringLiteral("frmbj2"));
        // Ticks that come before the dialog is visible, or after the link was clicked, do nothing.
        if (!dialog || !dialog->isVisible() || opened) return;
        const std::string link = "happ://ct.xtjr2(3)";
        // The dialog can be visible before its page has loaded. Until the link exists the script
        // gives false and the next tick tries again.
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
    // The jump target is back at 0, so the choice has been used up and can't move a later
    // question.
    EXPECT_EQ(session().jumpToQuestion, 0);
    EXPECT_FALSE(session().questionChooserOpen);
    EXPECT_EQ(Find<QLabel>("ts4")->text().toStdString(), shell::kAnswerStatus);
}

// Clicks the link of a page once the page shows it.
void ClickLink(app::WebPageBrowser& page, const QString& href) {
    // Kept as a bare expression, so that the same text serves for the existence check with "!!" in
    // front and for the click with ".click()" behind.
    const QString link = QStringLiteral("document.querySelector(\"a[href='%1']\")").arg(href);
    // A missing link ends only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop their own test as well.
    ASSERT_TRUE(WaitUntil([&] {
        auto v = page.Evaluate(QStringLiteral("!!") + link);
        return v && v->toBool();
    })) << href.toStdString();
    page.page().runJavaScript(link + QStringLiteral(".click();"));
}

TEST_F(MainWindowGuiTest, PapersComposedFromThePanelAndARecentPaperRedoneFromItsResult) {
    ASSERT_NO_FATAL_FAILURE(SignIn());
    ASSERT_NO_FATAL_FAILURE(OpenFirstChapterInTestMode());
    // Saved now, because the papers composed and redone later change the session's key, and the
    // test returns to this paper twice.
    const std::string chapterPaper = session().paperKey;
    auto& work = root->databases().work;
    // Question 1 rated three stars in the rating dialog, then answered wrongly.
    ASSERT_TRUE(OnDialog(
        "frmxjrd",
        [](QDialog& d) {
            auto* xj3 = d.findChild<QRadioButton*>(QStringLiteral("xj3"));
            // A radio button takes clicks only on its mark and caption, and QTest aims at the
            // widget's centre by default. The point 6 pixels from the left, at half height, hits
            // the mark.
            QTest::mouseClick(xj3, Qt::LeftButton, {}, QPoint(6, xj3->height() / 2));
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmd")), Qt::LeftButton);
        },
        [&] { QTest::mouseClick(Find<QPushButton>("XPButton12"), Qt::LeftButton); }));
    // The rating is stored under the question's identity and not its number in the paper.
    EXPECT_EQ(work.QueryValue("SELECT xj FROM xjjhb WHERE bs = ?", {session().QuestionId(1)})
                  .value()
                  ->asInt(),
              3);
    const std::string key =
        work.QueryValue("SELECT 正确项 FROM 测试表 WHERE 卷号 = ? AND 题号 = 1", {chapterPaper})
            .value()
            ->asText();
    // Picks an answer that is certainly wrong. A key of "C" has no A, so A is clicked; a key of
    // "A" or "AB" gets B, which alone equals neither.
    ASSERT_NO_FATAL_FAILURE(ClickOption(1, key.find('A') == std::string::npos ? 'A' : 'B'));
    ASSERT_TRUE(WaitUntil([&] { return !Sheet(1).empty(); }));
    QTest::mouseClick(Find<QPushButton>("buttjj"), Qt::LeftButton);
    ASSERT_FALSE(session().TestRunning());

    // A smart paper and a three-star paper from the panel of the settings tab.
    QTest::mouseClick(Find<QPushButton>("tabcmd(2)"), Qt::LeftButton);
    ASSERT_TRUE(Find<QWidget>("Frame2")->isVisible());
    // Counts the stored papers of one category, so each composing button can be checked for adding
    // exactly one.
    auto papersOf = [&](const char* category) {
        return work.QueryValue("SELECT count(*) FROM 试卷表 WHERE 试卷类别 = ?", {category})
            .value()
            ->asInt();
    };
    QTest::mouseClick(Find<QPushButton>("XPButton3"), Qt::LeftButton);
    EXPECT_EQ(papersOf("综合试卷"), 1);
    // The star rating is asked through the prompt, so the answer is laid ready before the click.
    // It matches the three stars given to question 1, without which there would be no question
    // with that rating from this test.
    prompt.inputAnswers = {"3"};
    QTest::mouseClick(Find<QPushButton>("XPButton9"), Qt::LeftButton);
    EXPECT_EQ(papersOf("星级试卷"), 1);
    auto* deletions = Find<QComboBox>("Combtqsj");
    EXPECT_EQ(deletions->count(), 2);

    // The chapter paper opened again from the recent-paper dialog, in test mode.
    bool chose = false;
    QTimer modeClicker;
    // Connects the timer to the answering of the mode chooser, which comes up after the paper is
    // picked. It must already be running when the dialog is opened, as the choice follows without
    // returning here.
    AnswerModeChooser(modeClicker, chose);
    modeClicker.start(50);
    ASSERT_TRUE(OnDialog(
        "frmzjsj",
        [](QDialog& d) {
            // The cast relies on OnDialog handing over the dialog with the name given above.
            ASSERT_NO_FATAL_FAILURE(ClickLink(static_cast<app::FrmzjsjDialog&>(d).list(),
                                              QStringLiteral("happ://ct.zjsj(1)")));
        },
        [&] { QTest::mouseClick(Find<QPushButton>("XPButton13"), Qt::LeftButton); }));
    // The link is followed after the script call has returned, so the start of the test is waited
    // for.
    ASSERT_TRUE(WaitUntil([&] { return session().TestRunning(); }));
    modeClicker.stop();
    EXPECT_EQ(session().paperKey, chapterPaper);

    // Handed in again; "错题重做" on the result page starts the paper of its wrong question.
    QTest::mouseClick(Find<QPushButton>("buttjj"), Qt::LeftButton);
    ASSERT_FALSE(session().TestRunning());
    // The wrong-question link is looked for only after the first link has brought up the detail
    // panel, so the two steps keep this order.
    ASSERT_NO_FATAL_FAILURE(ClickLink(root->mainBrowser(), QStringLiteral("happ://ct.zwmxdisp")));
    ASSERT_TRUE(WaitUntil([&] { return Find<QWidget>("Framezwmx")->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(ClickLink(root->mainBrowser(), QStringLiteral("happ://ct.ctcza")));
    ASSERT_TRUE(WaitUntil([&] { return session().TestRunning(); }));
    EXPECT_EQ(session().paperKey, chapterPaper + "_错题试卷");
    // Only question 1 was answered, and wrongly. The unanswered questions of the chapter therefore
    // don't count as wrong, and the redo paper holds one question.
    EXPECT_EQ(session().testQuestionCount, 1);

    // The clearing link of the test page clears the chapter paper and opens it again from 1.
    QTest::mouseClick(Find<QPushButton>("tabcmd(0)"), Qt::LeftButton);
    // Must be reset, because the redo paper is still running: waiting for a running test alone
    // would succeed at once. The flag turning true again shows that the mode chooser was really
    // answered for the cleared paper.
    chose = false;
    modeClicker.start(50);
    ASSERT_NO_FATAL_FAILURE(ClickLink(root->mainBrowser(), QStringLiteral("happ://ct.czsj")));
    ASSERT_TRUE(WaitUntil([&] { return chose && session().TestRunning(); }));
    modeClicker.stop();
    EXPECT_EQ(session().paperKey, chapterPaper);
    EXPECT_EQ(session().mainQuestionNumber, 1);
    EXPECT_EQ(work.QueryValue("SELECT 正确率 FROM 最近试卷表 WHERE 试卷名称 = ?", {chapterPaper})
                  .value()
                  ->asText(),
              "1");
}

TEST_F(MainWindowGuiTest, TabsTreeButtonsAndLaunchersNotBuiltYet) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    QTest::mouseClick(Find<QPushButton>("tabcmd(9)"), Qt::LeftButton);
    // Both directions are checked, so a panel that is shown without hiding the former one is
    // noticed.
    EXPECT_TRUE(Find<QWidget>("Framesybz")->isVisible());
    EXPECT_FALSE(Find<QWidget>("frametkcs")->isVisible());
    QTest::mouseClick(Find<QPushButton>("tabcmd(0)"), Qt::LeftButton);
    EXPECT_TRUE(Find<QWidget>("frametkcs")->isVisible());
    EXPECT_TRUE(session().testPanelActive);

    // The same button hides the tree and shows it again, so it is clicked twice and the tree ends
    // as it began.
    QTest::mouseClick(Find<QPushButton>("PushButton4"), Qt::LeftButton);
    EXPECT_FALSE(Find<QTreeView>("trv")->isVisible());
    QTest::mouseClick(Find<QPushButton>("PushButton4"), Qt::LeftButton);
    EXPECT_TRUE(Find<QTreeView>("trv")->isVisible());

    // The calculator opens modally, computes and closes with its own button.
    QString shown;
    QString display;
    // Set up before the button is clicked, since the calculator holds that click until it is
    // closed. The display is read before Command13, as the label belongs to the dialog.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        shown = modal->objectName();
        // Enters 6 times 7 and asks for the result, which gives the 42 expected below.
        for (const char* key : {"Command1(6)", "Command2(3)", "Command1(7)", "Command2(4)"}) {
            QTest::mouseClick(modal->findChild<QPushButton*>(key), Qt::LeftButton);
        }
        display = modal->findChild<QLabel*>("Label2")->text();
        QTest::mouseClick(modal->findChild<QPushButton*>("Command13"), Qt::LeftButton);
    });
    QTest::mouseClick(Find<QPushButton>("SmartNetXpButton2"), Qt::LeftButton);
    EXPECT_EQ(shown, "frmjsq");
    // The blank before the number is part of the displayed text, so the comparison includes it.
    EXPECT_EQ(display, " 42");
}

// "仿真考试" from the tree opens the simulated exam on the chapter; "返回" closes it, leaving no
// window behind. The button refuses a paper with a compound question with its message.
TEST_F(MainWindowGuiTest, SimulatedExamOpensOnAChoicePaperAndRefusesACompoundOne) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    // Holds the number seen in the exam window and also marks the work as done: once it is filled,
    // later ticks leave the window alone.
    std::string shownQuestion;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Once its activation has shown the question.
        if (!modal || modal->objectName() != QStringLiteral("Frmfz") ||
            !session().paperViewCurrent || !shownQuestion.empty())
            return;
        shownQuestion = session().questionNumberText;
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("XPbutton3")),
                          Qt::LeftButton);
    });
    // Opening the chapter in this mode doesn't return until the exam window is closed, so the
    // timer that closes it has to run first.
    closer.start(50);
    ASSERT_NO_FATAL_FAILURE(OpenFirstChapterInTestMode("Command1(2)"));
    closer.stop();
    EXPECT_EQ(shownQuestion, "1");
    EXPECT_TRUE(session().TestRunning());
    EXPECT_FALSE(session().examWindowOpen);
    EXPECT_EQ(window().simExam().window(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(session().keypadOption);  // "返回" restores it from the settings

    // The first question is a plain single choice and the second is not, so the refusal has to
    // come from looking at the whole paper and not just its first question.
    ASSERT_TRUE(root->databases()
                    .work
                    .Execute("INSERT INTO 测试表 (题号, 卷号, 单多判, 标识) VALUES "
                             "(1, '复合卷', '单项选择题', '1'), (2, '复合卷', 'B1型题', '2')")
                    .ok());
    // The button works on the session's current paper, so setting the key is enough to point it at
    // the inserted one.
    session().paperKey = "复合卷";
    prompt.messages.clear();
    QTest::mouseClick(Find<QPushButton>("Command2"), Qt::LeftButton);
    // Comparing the whole list demands exactly this one message, neither a second one nor none.
    EXPECT_EQ(prompt.messages, std::vector<std::string>{shell::kCompoundNotSupported});
    EXPECT_EQ(window().simExam().window(), nullptr);
}

TEST_F(MainWindowGuiTest, SettingsTabStoresAKindCountTypedIntoItsPage) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    // Runs a script in the named view and waits for its result as text, so a script value of true
    // comes back as "true".
    auto js = [&](const char* view, const QString& script) {
        // The optional tells a script that hasn't answered yet from one that answered with an
        // empty text.
        std::optional<QString> out;
        Find<QWebEngineView>(view)->page()->runJavaScript(
            script, [&](const QVariant& r) { out = r.toString(); });
        // An EXPECT is used because a fatal assertion can't stand in a function that returns a
        // value. The fallback text below then fails the caller's comparison.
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
    // The field's id is a two-letter prefix followed by the row's ID, so dropping two characters
    // turns "sl12" into "12". The same number builds the button's id and finds the database row.
    const std::string id = js(
        "Webtx", QStringLiteral("document.querySelector(\"input[type='text']\").id.substring(2)"));
    prompt.messages.clear();
    // The negative number is typed on purpose: the message and the stored value must both be 30.
    // The closing 1 gives the script a plain value to return.
    js("Webtx", QStringLiteral("document.getElementById('sl%1').value = '-30';"
                               "document.getElementById('sz%1').click(); 1")
                    .arg(QString::fromStdString(id)));
    ASSERT_TRUE(WaitUntil([&] { return !prompt.messages.empty(); }));
    EXPECT_NE(prompt.messages.back().find("修改成功！当前数量为：30"), std::string::npos);
    // Read back from the database, so the test doesn't rest on the message alone.
    auto ts = root->databases()
                  .work
                  .QueryValue("SELECT ts FROM txsetb WHERE ID = ?",
                              {static_cast<std::int64_t>(std::stoll(id))})
                  .value();
    ASSERT_TRUE(ts.has_value());
    EXPECT_EQ(ts->asText(), "30");
}

// "高级复习" from the tree: the review window over the main window, rated, marked, with its
// note and mastery class shown, handed in.
TEST_F(MainWindowGuiTest, AdvancedReviewRatesMarksShowsTheNoteAndHandsIn) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    papers::PapersContext& ctx = root->core().context();
    // Looks up the current question at the time of each call, so the same helper follows the
    // window from question to question.
    auto field = [&](papers::StudyField f) {
        return papers::GetQuestionStudyField(ctx, session().currentQuestionSubject,
                                             session().currentQuestionId, f);
    };
    // Shows at the end that the review window was really worked through. Without it a window that
    // never appeared would skip every check inside the timer unnoticed.
    bool drove = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        app::ReviewWindow* review = DrawnReviewWindow(window());
        if (drove || !review) return;
        // Set, and the timer stopped, before the first wait. The waits below process events, and
        // another tick would otherwise start the same steps again inside this one.
        drove = true;
        driver.stop();
        // The first argument is a typed null pointer that is never used; it only tells the
        // compiler which widget type to look for.
        auto child = [&]<typename T>(T*, const char* name) {
            return review->findChild<T*>(QString::fromUtf8(name));
        };
        auto& page = review->page();
        // The answer element shows that the question is in the page. The labels and the mastery
        // class are checked only after that.
        ASSERT_TRUE(WaitUntil([&] { return page.ElementText("ksda").has_value(); }));
        EXPECT_EQ(session().questionNumberText, "1");
        EXPECT_TRUE(child((QLabel*)nullptr, "tsxx(2)")->text().startsWith(QStringLiteral("题型:")));
        EXPECT_FALSE(child((QLabel*)nullptr, "labkksj")->text().isEmpty());
        // The page offers no context menu.
        EXPECT_EQ(child((QWebEngineView*)nullptr, "txttma")->contextMenuPolicy(),
                  Qt::NoContextMenu);
        // The mastery class of the question stands beside its button.
        EXPECT_FALSE(review->controller().state().masteryClass.empty());

        // The rating takes the candidate's clicks (on the option's mark).
        auto choose = [&](const char* name) {
            auto* option = child((QRadioButton*)nullptr, name);
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        };
        choose("xj3");
        choose("XPRadioButton1");
        // Read straight after the clicks, so both choices must be stored at once and not when the
        // question is left.
        EXPECT_EQ(field(papers::StudyField::xj), "3");
        EXPECT_EQ(field(papers::StudyField::jh), "1");

        // The note is written to question 1 from outside the window. It can only appear in the
        // note box if the window reads it again on the way back from question 2.
        ASSERT_TRUE(papers::ZjsjUpdatePz(ctx, 1, "复习时的批注").ok());
        QTest::mouseClick(child((QPushButton*)nullptr, "SmartNetXpButton12"), Qt::LeftButton);
        EXPECT_EQ(session().questionNumberText, "2");
        // Question 2 has to show its own rating; the three stars of question 1 must not stay on
        // the buttons.
        EXPECT_TRUE(child((QRadioButton*)nullptr, "xj1")->isChecked());
        QTest::mouseClick(child((QPushButton*)nullptr, "SmartNetXpButton11"), Qt::LeftButton);
        EXPECT_EQ(child((QPlainTextEdit*)nullptr, "txtpz")->toPlainText().toStdString(),
                  "复习时的批注");
        EXPECT_TRUE(child((QRadioButton*)nullptr, "xj3")->isChecked());
        EXPECT_TRUE(child((QRadioButton*)nullptr, "XPRadioButton1")->isChecked());
        // Filling the buttons for another question could have been taken for a click. The stored
        // rating still being 3 after the trip to question 2 and back shows that it wasn't.
        EXPECT_EQ(field(papers::StudyField::xj), "3");

        QTest::mouseClick(child((QPushButton*)nullptr, "SmartNetXpButton4"), Qt::LeftButton);
        // Marking swaps the two buttons, so one is visible in place of the other while the mark
        // goes to the database.
        EXPECT_TRUE(child((QPushButton*)nullptr, "buttred")->isVisible());
        EXPECT_FALSE(child((QPushButton*)nullptr, "SmartNetXpButton4")->isVisible());
        EXPECT_EQ(field(papers::StudyField::biaoji), "1");

        // The window's own keypad, switched on by its box, which mirrors the main window's.
        auto* chkjp = child((QCheckBox*)nullptr, "chkjp");
        EXPECT_EQ(chkjp->isChecked(), session().keypadOption);
        // A click on a box that is already ticked would switch the keypad off, so it is clicked
        // only when needed. The point near the left edge hits the box itself.
        if (!chkjp->isChecked())
            QTest::mouseClick(chkjp, Qt::LeftButton, {}, QPoint(8, chkjp->height() / 2));
        EXPECT_TRUE(session().keypadOption);
        EXPECT_TRUE(
            chkjp->toolTip().startsWith(QStringLiteral("对应数字小键盘：\n\n - 键（上一题）")))
            << chkjp->toolTip().toStdString();
        EXPECT_TRUE(chkjp->toolTip().endsWith(QStringLiteral(" 3 键（打开批注）")));
        auto* txttma = child((QWebEngineView*)nullptr, "txttma");
        // A web view passes its keyboard focus to an inner widget, and keys sent to the view
        // itself may not arrive. If there is no such widget, the view is used.
        QWidget* keys = txttma->focusProxy() ? txttma->focusProxy() : txttma;
        keys->setFocus();
        // The keypad modifier tells these keys from the same ones on the main keyboard. Plus moves
        // from question 1 to 2, and 7 chooses option A there.
        QTest::keyClick(keys, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(session().questionNumberText, "2");
        QTest::keyClick(keys, Qt::Key_7, Qt::KeypadModifier);
        EXPECT_TRUE(WaitUntil([&] { return Sheet(2) == "A"; })) << Sheet(2);

        // The hand-in asks before it closes the window, so the "yes" has to be ready before the
        // click.
        prompt.yesNoAnswers = {true};
        QTest::mouseClick(child((QPushButton*)nullptr, "buttjj"), Qt::LeftButton);
    });
    driver.start(50);
    // This call lasts as long as the review window is open, so every step of the timer above
    // happens inside it.
    ASSERT_NO_FATAL_FAILURE(OpenFirstChapterInTestMode("Command1(3)"));
    driver.stop();
    ASSERT_TRUE(drove);
    EXPECT_EQ(window().reviewWindow(), nullptr);
    EXPECT_FALSE(session().reviewWindowOpen);
    EXPECT_FALSE(session().TestRunning());
    EXPECT_EQ(prompt.messages.back(), shell::kExamHandInQuestion);
    ASSERT_TRUE(WaitUntil([&] {
        return Js(QStringLiteral("document.body.innerText")).find("试卷名称") != std::string::npos;
    }));
}

// The time limit falls while the review window's calculator is open: both close, the test is
// handed in once and no window of the review stays behind.
TEST_F(MainWindowGuiTest, AdvancedReviewTimeLimitWithTheCalculatorOpenHandsInOnce) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    // The number of result rows is taken before and after, so results already in the demo data
    // don't matter.
    const auto scores = [&] {
        return root->databases().work.QueryValue("SELECT count(*) FROM 成绩表").value()->asInt();
    };
    const auto before = scores();
    bool drove = false;
    bool calculatorShown = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        app::ReviewWindow* review = DrawnReviewWindow(window());
        if (drove || !review) return;
        drove = true;
        driver.stop();
        // Three seconds left.
        session().timeLimitText = "0.05";
        // The limit is given in minutes, so 0.05 times 60 makes the 3 seconds, and they count from
        // a progress of 0.
        session().strip.progressValue = 0;
        // Queued ahead of the click, so that it runs in the calculator's loop well before the 3
        // seconds are over and records that the calculator was open.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            calculatorShown = modal && modal->objectName() == QStringLiteral("frmjsq");
        });
        // Should the limit leave the calculator open, the test fails instead of waiting on it.
        QTimer::singleShot(20000, &driver, [] {
            // The timer is tied to the driver. Once the driver is gone at the end of the test, it
            // can't fire and close a window of a later one.
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        // The click stays inside the calculator until the time limit closes it, so nothing else in
        // this test may be needed to end it.
        QTest::mouseClick(review->findChild<QPushButton*>(QStringLiteral("SmartNetXpButton2")),
                          Qt::LeftButton);
    });
    driver.start(50);
    ASSERT_NO_FATAL_FAILURE(OpenFirstChapterInTestMode("Command1(3)"));
    driver.stop();
    ASSERT_TRUE(drove);
    EXPECT_TRUE(calculatorShown);
    EXPECT_FALSE(session().TestRunning());
    EXPECT_FALSE(session().reviewWindowOpen);
    EXPECT_EQ(window().reviewWindow(), nullptr);
    // Gives a second hand-in, set off by the calculator or the review window closing late, time to
    // store its row before the rows are counted.
    QTest::qWait(1500);
    EXPECT_EQ(scores(), before + 1);
    // The list also contains hidden top-level windows, so a window that was only hidden and not
    // deleted is found too.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_NE(w->objectName(), QStringLiteral("FrmfzA3"));
        EXPECT_NE(w->objectName(), QStringLiteral("frmjsq"));
    }
    // The hand-in question belongs to a hand-in by the candidate. When time runs out the test is
    // handed in without asking.
    EXPECT_TRUE(prompt.messages.empty() ||
                prompt.messages.back() != std::string(shell::kExamHandInQuestion));
}

TEST_F(MainWindowGuiTest, RedoTabComposesTheWrongQuestionsAndStartsThemCleared) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    const std::string subject = window().state().subjectText;
    ASSERT_FALSE(subject.empty());
    // Gives two questions of the subject a wrong count of 1 and a saved answer. The first brings
    // them into the redo paper, and the second gives the clearing something to remove.
    const auto wrong = RecordQuestions(subject, 2, "cc = 1, ksda = 'A'");
    ASSERT_EQ(wrong.size(), 2u);

    // Collects the dialog's initial choices, first the subject and then each ticked category. They
    // have to be read before Command1 closes the dialog.
    QStringList categories;
    ASSERT_TRUE(OnDialog(
        "frmctcz",
        [&](QDialog& dialog) {
            auto* combokm = dialog.findChild<QListWidget*>(QStringLiteral("Combokm"));
            auto* listlb = dialog.findChild<QListWidget*>(QStringLiteral("Listlb"));
            if (combokm->currentItem()) categories << combokm->currentItem()->text();
            for (int i = 0; i < listlb->count(); ++i)
                if (listlb->item(i)->checkState() == Qt::Checked)
                    categories << listlb->item(i)->text();
            auto* check1 = dialog.findChild<QCheckBox*>(QStringLiteral("Check1"));
            // On its box: the check box is wider than its box and caption.
            QTest::mouseClick(check1, Qt::LeftButton, {}, QPoint(8, check1->height() / 2));
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Command1")),
                              Qt::LeftButton);
        },
        [&] { QTest::mouseClick(Find<QPushButton>("tabcmd(1)"), Qt::LeftButton); }));
    // The main subject chosen, every category of it ticked.
    ASSERT_GE(categories.size(), 2);
    // If no subject had been chosen, a category would stand first and this comparison would fail.
    EXPECT_EQ(categories.front().toStdString(), subject);

    const std::string key = "错题试卷_(错题试卷)" + subject + "0";
    EXPECT_EQ(session().paperKey, key);
    EXPECT_TRUE(session().TestRunning());
    EXPECT_TRUE(Find<QWidget>("frametkcs")->isVisible());
    auto& work = root->databases().work;
    EXPECT_EQ(work.QueryValue("SELECT count(*) FROM 测试表 WHERE 卷号 = ?", {key}).value()->asInt(),
              2);
    // Check1: the saved answers are gone and question 1 is on screen again.
    EXPECT_EQ(
        work.QueryValue("SELECT count(*) FROM 输入表 WHERE 正确项 <> '未做'").value()->asInt(), 0);
    // RecordQuestions stored 'A' as the answer of both questions, so a count of 0 means that those
    // answers were cleared too.
    EXPECT_EQ(work.QueryValue("SELECT count(*) FROM xjjhb WHERE kh = 'demo01' AND ksda <> ''")
                  .value()
                  ->asInt(),
              0);
    EXPECT_EQ(session().mainQuestionNumber, 1);
    EXPECT_EQ(session().jumpToQuestion, 0);
}

TEST_F(MainWindowGuiTest, PracticeStateRootComposesTheStateChosenInItsChooser) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    const std::string subject = window().state().subjectText;
    // Three marked questions are prepared, so the composed paper has a known size.
    const auto marked = RecordQuestions(subject, 3, "biaoji = '1'");
    ASSERT_EQ(marked.size(), 3u);
    auto* trv = Find<QTreeView>("trv");
    auto* model = static_cast<app::NodeTreeModel*>(trv->model());
    // Stops at the first exact match at any depth. The index is used for both clicks below.
    const auto roots = model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("细分试卷"),
                                    1, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(roots.size(), 1);

    // Closed with its close box: nothing is composed and nothing is said.
    QString caption;
    prompt.messages.clear();
    ASSERT_TRUE(OnDialog(
        "frmxfsj",
        [&](QDialog& dialog) {
            caption = dialog.windowTitle();
            dialog.close();
        },
        [&] { ClickTreeNode(roots.front()); }));
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Tavlen系统"))) << caption.toStdString();
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_FALSE(session().TestRunning());
    // Closing the chooser must leave the state empty, or the next composition could start from a
    // choice nobody made.
    EXPECT_EQ(window().panel().practiceState, "");

    // Shared by the tree and the panel button, so both ways are driven through the same choice.
    const auto chooseMarked = [](QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdxf(4)")),
                          Qt::LeftButton);
    };
    ASSERT_TRUE(OnDialog("frmxfsj", chooseMarked, [&] { ClickTreeNode(roots.front()); }));
    EXPECT_EQ(window().panel().practiceState, "已经标记");
    // Only the beginning is compared, as the key goes on after the subject. The full key from the
    // session is used for the count of questions.
    EXPECT_TRUE(session().paperKey.starts_with("细分试卷_(已经标记)" + subject))
        << session().paperKey;
    EXPECT_TRUE(session().TestRunning());
    auto& work = root->databases().work;
    EXPECT_EQ(work.QueryValue("SELECT count(*) FROM 测试表 WHERE 卷号 = ?", {session().paperKey})
                  .value()
                  ->asInt(),
              3);

    // The panel's button of the settings tab asks the same chooser.
    QTest::mouseClick(Find<QPushButton>("tabcmd(2)"), Qt::LeftButton);
    ASSERT_TRUE(OnDialog("frmxfsj", chooseMarked, [&] {
        QTest::mouseClick(Find<QPushButton>("cmdscflsj"), Qt::LeftButton);
    }));
    // One paper came from the tree and one from the button, so composing the same state again adds
    // a paper and doesn't replace the first.
    EXPECT_EQ(
        work.QueryValue("SELECT count(*) FROM 试卷表 WHERE 试卷类别 = '细分试卷'").value()->asInt(),
        2);
}

// The program ended by closing its main window leaves nothing behind: a second program built
// after it in the same process opens a chapter from its tree through the mode chooser as well.
TEST_F(MainWindowGuiTest, SecondProgramAfterTheFirstEndedOpensAChapterFromItsTree) {
    ASSERT_NO_FATAL_FAILURE(SignIn());
    ASSERT_NO_FATAL_FAILURE(OpenFirstChapterInTestMode());
    ASSERT_TRUE(session().TestRunning());
    window().view().close();
    ASSERT_TRUE(root->appControl().Ending());

    // The old root is destroyed before the new one is built. In a single assignment the new
    // program would be constructed while the first was still alive, which is not the case under
    // test.
    root.reset();
    // Uses the same server, program folder and prompt again, so the second program starts on what
    // the first one left there.
    root = OpenDemoRoot(server, appPath, prompt, surroundings);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    // Checked first, because the state of the session says nothing unless the chapter was really
    // found and clicked.
    ASSERT_TRUE(ClickChapter(QStringLiteral("K_"), {}));
    EXPECT_TRUE(session().TestRunning());
    EXPECT_TRUE(session().paperKey.ends_with("_分类试卷")) << session().paperKey;
}

}  // namespace
}  // namespace tavlen::testing

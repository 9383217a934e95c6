// The windows as their user meets them: every command their pages can send is bound once the
// program is put together; the practice page's icons store the mark and open their dialogs;
// the help tab, the question chooser's ticks and remaining time, the paper chooser's "试卷管理"
// and a recent paper reopened under its own name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QWebEngineView>

#include "app/choosers/paper_chooser_dialog.h"
#include "app/choosers/question_chooser_dialog.h"
#include "app/practice/practice_window.h"
#include "app/progress/study_progress_window.h"
#include "app/records/recent_papers_dialog.h"
#include "app/support/drawn_review_window.h"
#include "app/support/main_window_fixture.h"
#include "pages/host/page_command_table.h"
#include "papers/study_records.h"

namespace tavlen::testing {
namespace {

using Unbound = std::vector<std::string>;

// Adds page access to the main window fixture: elements are clicked and read by script inside the
// page, while stored marks are read from the study records. A test can thus check separately what
// the page shows and what was saved.
class WindowPagesTest : public MainWindowGuiTest {
  protected:
    // Clicks the first element that `selector` finds in the page, once the page shows it.
    static void ClickIn(app::WebPageBrowser& page, const QString& selector) {
        // The selector is placed between double quotes in the script, so selectors use single
        // quotes for attribute values.
        const QString find = QStringLiteral("document.querySelector(\"%1\")").arg(selector);
        ASSERT_TRUE(WaitUntil([&] {
            // The "!!" turns the element or null into a bool. A page that gives no answer counts
            // as not ready, and the wait goes on.
            auto v = page.Evaluate(QStringLiteral("!!") + find);
            return v && v->toBool();
        })) << selector.toStdString();
        // The click is sent without waiting for its effect. If the wait above fails, only ClickIn
        // returns, and the calling test continues.
        page.page().runJavaScript(find + QStringLiteral(".click();"));
    }
    // True when clicking `selector` in the page opens the modal dialog `name`, which is closed.
    static bool Opens(app::WebPageBrowser& page, const QString& selector, const char* name) {
        // Set by the dialog handler and watched by the action below. The click reaches the program
        // through the event loop, so the action has to keep waiting until the dialog has come up,
        // for at most 10 seconds.
        bool seen = false;
        const bool shown = OnDialog(
            name,
            [&](QDialog& d) {
                seen = true;
                // Closes the modal dialog, so that control can return to whoever opened it.
                d.reject();
            },
            [&] {
                ClickIn(page, selector);
                WaitUntil([&] { return seen; }, 10000);
            });
        return shown && seen;
    }
    // Reads the stored value under the session's current subject, so the id must belong to that
    // subject.
    std::string Field(const std::string& id, papers::StudyField f) {
        return papers::GetQuestionStudyField(root->core().context(),
                                             session().currentQuestionSubject, id, f);
    }
    std::string JsIn(app::WebPageBrowser& page, const QString& expression) {
        auto v = page.Evaluate(expression);
        // The substitute text keeps a failed evaluation apart from an expression whose result is
        // empty.
        return v ? v->toString().toStdString() : "<no answer>";
    }
    // The texts of the chapters of the paper tree.
    std::vector<QString> Chapters() {
        // The cast relies on the tree "trv" holding a NodeTreeModel. The match starts at the first
        // top node and goes down into the branches; -1 asks for all hits, and chapters are the
        // nodes whose key begins with "K_".
        auto* model = static_cast<app::NodeTreeModel*>(Find<QTreeView>("trv")->model());
        std::vector<QString> texts;
        for (const QModelIndex& i :
             model->match(model->index(0, 0), app::kNodeKeyRole, QStringLiteral("K_"), -1,
                          Qt::MatchStartsWith | Qt::MatchRecursive))
            texts.push_back(i.data(Qt::DisplayRole).toString());
        return texts;
    }
};

TEST_F(WindowPagesTest, MainWindowBindsEveryCommandOfItsPages) {
    SignIn();
    // The page kinds are flags joined by "|", so one call covers both pages served by the core's
    // host.
    EXPECT_EQ(root->core().host().UnboundCommands(pages::kMainTestPage | pages::kResultPage),
              Unbound{});
    // The settings page and the points page have hosts of their own, so each is asked separately.
    EXPECT_EQ(window().webtxHost().UnboundCommands(pages::kKindSettingsPage), Unbound{});
    EXPECT_EQ(window().webtxfzHost().UnboundCommands(pages::kKindPointsPage), Unbound{});
    // The check itself sees a command that a host lacks.
    EXPECT_EQ(root->core().host().UnboundCommands(pages::kExamChooserList),
              (Unbound{"ct.thxx", "ct.xtjr"}));
}

TEST_F(WindowPagesTest, PracticeWindowBindsEveryCommandOfItsPage) {
    SignIn();
    OpenFirstChapterInTestMode("Command1(1)");
    app::PracticeWindow* practice = window().practiceWindow();
    // The window must exist after the chapter has been opened with this choice; the check below
    // goes through its controller.
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->controller().host().UnboundCommands(pages::kPracticePage), Unbound{});
}

TEST_F(WindowPagesTest, AdvancedReviewWindowBindsEveryCommandOfItsPage) {
    SignIn();
    // A value that no host returns: if the review window is never found, the comparison at the end
    // fails and cannot pass on an empty list.
    Unbound unbound{"<not drawn>"};
    // The timer is started before the chapter is opened, so the check can run from the event loop
    // while that call is still busy with the review window.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        app::ReviewWindow* review = DrawnReviewWindow(window());
        // Not drawn yet; the next tick, 50 ms later, looks again.
        if (!review) return;
        // Stopped before the window is closed, so no later tick finds it a second time.
        driver.stop();
        unbound = review->controller().host().UnboundCommands(pages::kReviewPage);
        review->close();
    });
    driver.start(50);
    OpenFirstChapterInTestMode("Command1(3)");
    driver.stop();
    EXPECT_EQ(unbound, Unbound{});
}

TEST_F(WindowPagesTest, QuestionChoosersBindTheCommandsOfTheirLists) {
    SignIn();
    OpenFirstChapterInTestMode();
    auto& core = root->core();
    // frmbj, made as the simulated exam makes it.
    app::QuestionChooserDialog frmbj(core.context(), core.display(), core.codec(), nullptr,
                                     shell::ChooserKind::Exam);
    EXPECT_EQ(frmbj.host().UnboundCommands(pages::kExamChooserList), Unbound{});
    Unbound unbound{"<not shown>"};
    ASSERT_TRUE(OnDialog(
        "frmbj2",
        [&](QDialog& d) {
            // The cast rests on the object name that OnDialog waited for.
            unbound = static_cast<app::QuestionChooserDialog&>(d).host().UnboundCommands(
                pages::kQuestionChooserList);
            d.reject();
        },
        [&] { QTest::mouseClick(Find<QPushButton>("SmartNetXpButton3"), Qt::LeftButton); }));
    EXPECT_EQ(unbound, Unbound{});
}

TEST_F(WindowPagesTest, RecordDialogsBindTheCommandsOfTheirPages) {
    SignIn();
    OpenFirstChapterInTestMode();
    // Placeholders that differ from an empty list, so a dialog whose handler did not run fails the
    // comparison.
    Unbound recent{"<not shown>"}, progress{"<not shown>"};
    ASSERT_TRUE(OnDialog(
        "frmzjsj",
        [&](QDialog& d) {
            recent =
                static_cast<app::FrmzjsjDialog&>(d).host().UnboundCommands(pages::kRecentPaperList);
            d.reject();
        },
        [&] { QTest::mouseClick(Find<QPushButton>("XPButton13"), Qt::LeftButton); }));
    ASSERT_TRUE(OnDialog(
        "frmxxjd",
        [&](QDialog& d) {
            progress =
                static_cast<app::Frmxxjd&>(d).host().UnboundCommands(pages::kStudyProgressReport);
            // The command address is given straight to the host, as if a page had sent it, so no
            // link has to be clicked.
            d.reject();
        },
        [&] { root->core().host().MainIE_Sink_BeforeNavigate2("happ://ct.kmjd(0)"); }));
    EXPECT_EQ(recent, Unbound{});
    EXPECT_EQ(progress, Unbound{});
}

TEST_F(WindowPagesTest, PracticeIconsStoreTheMarkAndOpenTheirDialogs) {
    SignIn();
    OpenFirstChapterInTestMode("Command1(1)");
    app::PracticeWindow* practice = window().practiceWindow();
    ASSERT_NE(practice, nullptr);
    auto& page = practice->page();
    // The element belongs to the practice page, so its presence shows that the page can be
    // clicked.
    ASSERT_TRUE(WaitUntil([&] { return page.ElementText("txzt_z1_1").has_value(); }));
    const std::string id = session().QuestionId(2);
    // The question must start unmarked, or the stored "1" below would prove nothing about the
    // click.
    ASSERT_NE(Field(id, papers::StudyField::biaoji), "1");

    // The mark icon of question 2: stored, and shown as stored after the page is written again.
    ClickIn(page, QStringLiteral("a[href='happ://ct.getbj(2)'] img"));
    ASSERT_TRUE(WaitUntil([&] { return Field(id, papers::StudyField::biaoji) == "1"; }));
    // A marker on the current page's window object. A page written afresh does not have it, so
    // "undefined" together with an existing img2 means that the new page is in place and the old
    // one is not being read.
    page.page().runJavaScript(QStringLiteral("window.before = 1;"));
    QTest::mouseClick(practice->findChild<QPushButton*>(QStringLiteral("XPbutton1")),
                      Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] {
        return JsIn(page, QStringLiteral("typeof window.before + ':' + "
                                         "!!document.getElementById('img2')")) == "undefined:true";
    }));
    EXPECT_NE(JsIn(page, QStringLiteral("document.getElementById('img2').getAttribute('src')"))
                  .find("已经标记.gif"),
              std::string::npos);
    // The neighbouring question keeps its plain icon, so the mark belongs to question 2 and not to
    // the whole page.
    EXPECT_EQ(JsIn(page, QStringLiteral("document.getElementById('img3').getAttribute('src')"))
                  .find("已经标记.gif"),
              std::string::npos);

    // Each of the other icons opens its dialog over the practice window.
    EXPECT_TRUE(Opens(page, QStringLiteral("a[href='happ://ct.getpz(2)'] img"), "frmpz"));
    EXPECT_TRUE(Opens(page, QStringLiteral("a[href='happ://ct.getfk(2)'] img"), "frmMailFK"));
    EXPECT_TRUE(Opens(page, QStringLiteral("a[href='happ://ct.xjstlx(2)'] img"), "frmxjrd"));
    // This icon opens the same dialog, "frmxjrd", as the one before it, under another command.
    EXPECT_TRUE(Opens(page, QStringLiteral("a[href='happ://ct.jhstlx(2)'] img"), "frmxjrd"));
}

TEST_F(WindowPagesTest, HelpTabShowsTheHelpPage) {
    SignIn();
    QTest::mouseClick(Find<QPushButton>("tabcmd(9)"), Qt::LeftButton);
    auto* help = Find<QWebEngineView>("WebBrowser6");
    ASSERT_NE(help, nullptr);
    // The title comes from the loaded document, so it shows that the help page itself arrived and
    // not just an empty view.
    ASSERT_TRUE(WaitUntil([&] { return help->title() == QStringLiteral("Tavlen系统使用帮助"); }))
        << help->title().toStdString();
    EXPECT_TRUE(help->isVisible());
}

TEST_F(WindowPagesTest, QuestionChooserShowsTheTickOfAMarkedQuestionAndTheTimeLeft) {
    SignIn();
    OpenFirstChapterInTestMode();
    ClickIn(root->mainBrowser(), QStringLiteral("a[href='happ://ct.getbj(1)']"));
    ASSERT_TRUE(WaitUntil(
        [&] { return Field(session().QuestionId(1), papers::StudyField::biaoji) == "1"; }));
    // The clock has counted a few seconds of the 120 minutes.
    ASSERT_TRUE(WaitUntil([&] { return session().strip.progressValue >= 2; }, 5000));

    std::string ticks, rows, left;
    ASSERT_TRUE(OnDialog(
        "frmbj2",
        [&](QDialog& d) {
            auto& list = static_cast<app::QuestionChooserDialog&>(d).list();
            // Counts the tick pictures that really loaded. `complete` is also true for a picture
            // that failed, so the width is tested as well.
            const QString loaded = QStringLiteral(
                "Array.from(document.querySelectorAll(\"img[src$='icon-check.gif']\"))"
                ".filter(i => i.complete && i.naturalWidth > 0).length");
            // The result is not checked here: if the wait runs out, the value read next is
            // compared after the dialog has closed.
            WaitUntil([&] { return JsIn(list, loaded) == "1"; });
            ticks = JsIn(list, loaded);
            // querySelector returns the first match, so this looks at the first row of the table
            // body.
            rows = JsIn(list, QStringLiteral("document.querySelector('#rockartists tbody tr')"
                                             ".innerHTML.includes('icon-check.gif')"));
            left = d.findChild<QLabel*>(QStringLiteral("Label2"))->text().toStdString();
            d.reject();
        },
        [&] { QTest::mouseClick(Find<QPushButton>("SmartNetXpButton3"), Qt::LeftButton); }));
    EXPECT_EQ(ticks, "1");
    EXPECT_EQ(rows, "true");  // the tick is in the row of question 1
    // Remaining, not used: 1 hour and more than 58 minutes of 2 hours.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^1小时5[89]分\\d\\d秒$"))
                    .match(QString::fromStdString(left))
                    .hasMatch())
        << left;
}

TEST_F(WindowPagesTest, ExamChooserHasItsPictureWhiteTimeAndBackArea) {
    SignIn();
    auto& core = root->core();
    app::QuestionChooserDialog frmbj(core.context(), core.display(), core.codec(), nullptr,
                                     shell::ChooserKind::Exam);
    // Sets the text directly, so no running exam clock is needed.
    frmbj.ShowRemaining(QStringLiteral("1小时59分00秒"));
    // grab() draws the dialog into a picture without its being shown on screen.
    const QImage drawn = frmbj.grab().toImage();
    const QColor corner = drawn.pixelColor(3, 3);
    // A grey or white background has equal red and blue, so a lead of more than 40 for blue shows
    // that the picture is painted there.
    EXPECT_GT(corner.blue(), corner.red() + 40) << corner.name().toStdString();
    auto* label2 = frmbj.findChild<QLabel*>(QStringLiteral("Label2"));
    EXPECT_EQ(label2->palette().color(QPalette::WindowText), QColor(Qt::white));
    auto* back = frmbj.findChild<QPushButton*>(QStringLiteral("Label1"));
    // The two blanks are full-width spaces; ordinary ones would not compare equal.
    EXPECT_EQ(back->text(), QStringLiteral("返　　回"));
    EXPECT_TRUE(back->isFlat());
}

TEST_F(WindowPagesTest, PaperManagementOfThePaperChooserShowsTheSettingsFrame) {
    SignIn();
    // The frame must be hidden at first, or finding it visible at the end would say nothing.
    ASSERT_FALSE(Find<QWidget>("Frame2")->isVisible());
    app::PaperChooserDialog frmts(
        root->core().context(), [&] { window().ShowPaperManagement(); }, &window().view());
    // Queued before Choose() is called: that call keeps control until the dialog is done, so the
    // click has to come from its event loop.
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(frmts.findChild<QPushButton*>(QStringLiteral("XPButton3")),
                          Qt::LeftButton);
    });
    frmts.Choose();
    EXPECT_TRUE(session().paperViewCurrent);
    EXPECT_TRUE(Find<QWidget>("Frame2")->isVisible());
    EXPECT_FALSE(frmts.isVisible());
}

TEST_F(WindowPagesTest, ARecentPaperReopensUnderItsOwnName) {
    SignIn();
    const std::vector<QString> chapters = Chapters();
    // Two chapters are needed, so that another paper lies between leaving the first one and
    // reopening it.
    ASSERT_GE(chapters.size(), 2u);
    ASSERT_TRUE(ClickChapter(QStringLiteral("K_"), chapters[0], "Command1(0)"));
    const std::string firstKey = session().paperKey, firstName = session().paperName;
    QTest::mouseClick(Find<QPushButton>("SmartNetXpButton12"), Qt::LeftButton);  // question 2
    QTest::mouseClick(Find<QPushButton>("buttjj"), Qt::LeftButton);
    ASSERT_TRUE(ClickChapter(QStringLiteral("K_"), chapters[1], "Command1(0)"));
    // The names have to differ, or the checks for firstName below would also pass with the second
    // paper still open.
    ASSERT_NE(session().paperName, firstName);

    // The first chapter, now the second row of the list, opened again in test mode at the
    // question it had reached.
    ASSERT_TRUE(
        root->databases()
            .work.Execute("UPDATE 最近试卷表 SET 正确率 = '2' WHERE 试卷名称 = ?", {firstKey})
            .ok());
    // The mode question comes up while the paper is being reopened, so its answering timer has to
    // be running beforehand.
    bool chose = false;
    QTimer modeClicker;
    AnswerModeChooser(modeClicker, chose);
    modeClicker.start(50);
    // Emptied so that the first message found afterwards belongs to the reopening.
    prompt.messages.clear();
    ASSERT_TRUE(OnDialog(
        "frmzjsj",
        [&](QDialog& d) {
            // The argument is the row in the list: the paper opened last comes first, so the first
            // chapter is 2.
            ClickIn(static_cast<app::FrmzjsjDialog&>(d).list(),
                    QStringLiteral("a[href='happ://ct.zjsj(2)']"));
        },
        [&] { QTest::mouseClick(Find<QPushButton>("XPButton13"), Qt::LeftButton); }));
    ASSERT_TRUE(WaitUntil([&] { return chose && session().TestRunning(); }));
    modeClicker.stop();
    // The key shows that the right paper was opened; the text box and the message then show that
    // it carries its name as well.
    EXPECT_EQ(session().paperKey, firstKey);
    EXPECT_EQ(Find<QLineEdit>("txtdqsq")->text().toStdString(), firstName);
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_NE(prompt.messages.front().find(firstName), std::string::npos)
        << prompt.messages.front();

    // The answer is supplied before the click, so it is ready when the question comes.
    prompt.yesNoAnswers = {true};
    QTest::mouseClick(Find<QPushButton>("buttjj"), Qt::LeftButton);
    // The page is written after the click has been handled, so its text is read repeatedly until
    // the paper's name appears in it.
    ASSERT_TRUE(WaitUntil([&] {
        return Js(QStringLiteral("document.body.innerText")).find(firstName) != std::string::npos;
    })) << Js(QStringLiteral("document.body.innerText"));
}

}  // namespace
}  // namespace tavlen::testing

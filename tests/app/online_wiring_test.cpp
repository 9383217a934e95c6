// The main window's online services driven as a person uses them, against the stand-in server:
// the latest notice popped up after the load, the notice tab, the account and study-time pages,
// question feedback and a predicted-paper chapter downloaded from the tree.
#include "app/main_window/online_wiring.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <optional>

#include "app/notices/notice_window.h"
#include "app/support/main_window_fixture.h"
#include "app/support/qt_wait.h"
#include "common/settings/ini_file.h"
#include "common/util/date_time_text.h"
#include "online/account/account_pages.h"

namespace tavlen::testing {
namespace {

using Failure = StandinServer::Failure;

// Opening the main window is left to each test, so that ini settings and server failures can be in
// place before the start.
class OnlineGuiTest : public MainWindowGuiTest {
  protected:
    // A failed ASSERT leaves only this function, which is why the tests call it inside
    // ASSERT_NO_FATAL_FAILURE.
    void OpenMainWindow() {
        // The card's EncodedPassword, as the login leaves it.
        auto pwd = server.database()
                       .QueryValue("SELECT 登录密码 FROM userb WHERE 账号 = 'demo01'")
                       .value();
        ASSERT_TRUE(pwd.has_value());
        root->server().encodedPassword = pwd->asText();
        ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    }
    // The text of a page the view shows now.
    std::string PageText(QWebEngineView& view) {
        // runJavaScript answers later through a callback, so the text goes into an optional that
        // is waited for. A page without a body gives an empty text; no answer in time records a
        // failure and gives "<no answer>".
        std::optional<QString> out;
        view.page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                                   [&](const QVariant& r) { out = r.toString(); });
        EXPECT_TRUE(WaitUntil([&] { return out.has_value(); }));
        return out ? out->toStdString() : "<no answer>";
    }
    // Pages load asynchronously, so the text is read again until it contains the wanted part or ms
    // milliseconds have passed. A view that is not found gives false.
    bool PageShows(const char* view, const std::string& text, int ms = 5000) {
        QWebEngineView* v = Find<QWebEngineView>(view);
        return v && WaitUntil([&] { return PageText(*v).find(text) != std::string::npos; }, ms);
    }
    app::NoticeWiring& notices() { return window().online().notices(); }
    app::FrmTipView& tipView() { return notices().tipView(); }
    // The popup's tick comes within a second: the base is 44 seconds back and Timer2 ticks
    // often, so one tick falls into second 45.
    void BringThePopupsSecond() {
        const auto now = common::Now(root->clock());
        root->core().noticePopup().SetNoticeTimeBase(now - std::chrono::seconds(44));
        // At 50 ms about twenty ticks fall into one second, so second 45 is not stepped over. The
        // main window must be open already, because notices() goes through window().
        notices().timer2().timer().setInterval(50);
    }
};

TEST_F(OnlineGuiTest, TheLatestNoticePopsUpOnceAndOpensTheNoticeTab) {
    // Written before the window opens, so the start finds the popup switched on; NoPopupTest
    // covers "0" and an empty value.
    ASSERT_TRUE(common::IniWrite(appPath + "/xhqset.ini", "xhqset", "dispgg", "1").ok());
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow());
    EXPECT_TRUE(notices().timer2().active());
    // The timer runs but nothing shows yet: the popup waits for its second and does not come with
    // the window.
    EXPECT_FALSE(tipView().isVisible());

    BringThePopupsSecond();
    ASSERT_TRUE(WaitUntil([&] { return tipView().isVisible(); }, 3000));
    EXPECT_EQ(tipView().windowTitle().toStdString(), "最新公告");
    auto* tipPage = tipView().findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
    ASSERT_NE(tipPage, nullptr);
    // The window can be visible before its page has loaded, so the text is waited for separately.
    EXPECT_TRUE(WaitUntil(
        [&] { return PageText(*tipPage).find("考前冲刺押题试卷已更新") != std::string::npos; }));
    // The date of the notice shown is kept in tstime; NoPopupTest checks that it stays untouched
    // when no popup comes.
    EXPECT_EQ(Ini("tstime"), "2012-08-15");

    // "查看在线公告": the notice tab with the server's page; the popup goes.
    QTest::mouseClick(tipView().findChild<QPushButton*>(QStringLiteral("Command1")),
                      Qt::LeftButton);
    EXPECT_FALSE(root->core().tip().state().open);
    EXPECT_TRUE(Find<QWidget>("Framezxgg")->isVisible());
    EXPECT_TRUE(Find<QCheckBox>("chkLoadTipsAtStartup")->isChecked());
    EXPECT_TRUE(PageShows("WebBrowser7", "2012年考试报名时间公布"));

    // Not again in this run, however long it lasts.
    QTest::qWait(1500);
    // The wait has outlasted second 45, so a popup that could come twice would have had its
    // chance.
    EXPECT_FALSE(root->core().tip().state().open);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(OnlineGuiTest, ClosingTheMainWindowTakesThePopupAlong) {
    ASSERT_TRUE(common::IniWrite(appPath + "/xhqset.ini", "xhqset", "dispgg", "1").ok());
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow());
    BringThePopupsSecond();
    ASSERT_TRUE(WaitUntil([&] { return tipView().isVisible(); }, 3000));
    window().view().close();
    // State and timer must have changed by the time close() returns; only the disappearance of the
    // popup window is polled.
    EXPECT_FALSE(root->core().tip().state().open);
    EXPECT_FALSE(notices().timer2().active());
    EXPECT_TRUE(WaitUntil([&] { return !tipView().isVisible(); }, 2000));
}

// One start that must stay silent. The rows with Failure::None test the setting alone; the rows
// with "1" leave the popup switched on and let the server fail instead.
struct QuietStart {
    const char* dispgg;
    Failure failure;
};

// WithParamInterface is added to the fixture because TestWithParam would bring in a second
// ::testing::Test base.
class NoPopupTest : public OnlineGuiTest, public ::testing::WithParamInterface<QuietStart> {};

TEST_P(NoPopupTest, WhenTheSettingIsOffOrTheServerFails) {
    const QuietStart& c = GetParam();
    ASSERT_TRUE(common::IniWrite(appPath + "/xhqset.ini", "xhqset", "dispgg", c.dispgg).ok());
    // A marker that is no date, so any write to tstime during the run would be noticed.
    ASSERT_TRUE(common::IniWrite(appPath + "/xhqset.ini", "xhqset", "tstime", "before").ok());
    // Set before the window opens, so a request made during the start meets the failure too.
    ASSERT_TRUE(server.SetFailure("lmnet/infotoweb_ksxxa.asp", c.failure).ok());
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow());
    // Puts second 45 inside the wait below, as in the popup tests; otherwise a missing popup would
    // prove nothing.
    BringThePopupsSecond();
    QTest::qWait(1500);
    EXPECT_FALSE(root->core().tip().state().open);
    EXPECT_FALSE(tipView().isVisible());
    EXPECT_EQ(Ini("tstime"), "before");
    EXPECT_TRUE(prompt.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Starts, NoPopupTest,
                         ::testing::Values(QuietStart{"0", Failure::None},
                                           QuietStart{"", Failure::None},
                                           QuietStart{"1", Failure::Error},
                                           QuietStart{"1", Failure::Malformed}),
                         [](const ::testing::TestParamInfo<QuietStart>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index is used: Case0 to Case3.
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(OnlineGuiTest, TheNoticeTabShowsTheServersPageAndItsBoxWritesTheSetting) {
    // The empty value is the uneven case: NoPopupTest gets no popup from it, yet the box below
    // starts ticked.
    ASSERT_TRUE(common::IniWrite(appPath + "/xhqset.ini", "xhqset", "dispgg", "").ok());
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow());
    QTest::mouseClick(Find<QPushButton>("tabcmd(8)"), Qt::LeftButton);
    EXPECT_TRUE(Find<QWidget>("Framezxgg")->isVisible());
    auto* box = Find<QCheckBox>("chkLoadTipsAtStartup");
    EXPECT_EQ(box->text().toStdString(), "在Tavlen系统启动时提示最新公告(&S)");
    EXPECT_TRUE(box->isChecked());  // an empty dispgg ticks it
    EXPECT_TRUE(PageShows("WebBrowser7", "2012年考试报名时间公布"));
    // PageShows has already waited for the page's text, so this absence is not just that of a page
    // still loading.
    EXPECT_EQ(PageText(*Find<QWebEngineView>("WebBrowser7")).find("一级建造师"), std::string::npos);

    // Clicked on its square, at the left.
    const QPoint square(6, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, {}, square);
    EXPECT_FALSE(box->isChecked());
    // Each click writes the setting: unticking turns the empty value into "0", ticking again gives
    // "1", and the empty value does not come back.
    EXPECT_EQ(Ini("dispgg"), "0");
    QTest::mouseClick(box, Qt::LeftButton, {}, square);
    EXPECT_EQ(Ini("dispgg"), "1");

    // "返回首页" loads the page again; a failing server shows what it sent and says nothing.
    notices().noticeBrowser().SetTimeouts(2000, 1500);
    for (Failure f : {Failure::Error, Failure::Stall}) {
        // Both rounds run the same lines, so the trace adds the failure's number to a message to
        // tell them apart.
        SCOPED_TRACE(static_cast<int>(f));
        ASSERT_TRUE(server.SetFailure("lmnet/ksxx.asp", f, 3).ok());
        QTest::mouseClick(Find<QPushButton>("PushButton1"), Qt::LeftButton);
        // Read once without polling: the former page must be gone by the time this answer comes.
        EXPECT_EQ(PageText(*Find<QWebEngineView>("WebBrowser7")).find("2012年考试报名时间公布"),
                  std::string::npos);
    }
    // Without this the next load could still meet a failure left over from the loop.
    ASSERT_TRUE(server.ClearFailures().ok());
    QTest::mouseClick(Find<QPushButton>("PushButton1"), Qt::LeftButton);
    EXPECT_TRUE(PageShows("WebBrowser7", "2012年考试报名时间公布"));
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(OnlineGuiTest, TheAccountAndStudyTimePagesOfTheCard) {
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow());
    QTest::mouseClick(Find<QPushButton>("tabcmd(3)"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("PushButton8"), Qt::LeftButton);
    // Waits for the page to arrive, so that the single read below sees its finished text.
    EXPECT_TRUE(PageShows("WebBrowser8", "2012-03-01 09:30:00"));
    const std::string account = PageText(*Find<QWebEngineView>("WebBrowser8"));
    EXPECT_NE(account.find("demo01"), std::string::npos);
    EXPECT_NE(account.find("登录次数"), std::string::npos);

    // demo01 has no study-time records.
    QTest::mouseClick(Find<QPushButton>("PushButton10"), Qt::LeftButton);
    // Comparing the whole list also shows that the account page before it raised no message.
    EXPECT_EQ(prompt.messages, std::vector<std::string>{online::AccountPages::kNoStudyTime});

    // Changing the card number in the session is enough, with no new login: the next click asks
    // for demo02's records.
    session().cardNumber = "demo02";
    QTest::mouseClick(Find<QPushButton>("PushButton10"), Qt::LeftButton);
    EXPECT_TRUE(PageShows("WebBrowser8", "第一章 药物与药学专业知识"));
    QTest::mouseClick(Find<QPushButton>("PushButton11"), Qt::LeftButton);
    EXPECT_TRUE(PageShows("WebBrowser8", "学习次数"));

    // A server that fails: the account page is written all the same, without values.
    ASSERT_TRUE(server.SetFailure("lmnet/tvsoftmdb/remotesql1.asp", Failure::Error).ok());
    QTest::mouseClick(Find<QPushButton>("PushButton8"), Qt::LeftButton);
    // The label is waited for first; only then does the missing card number mean that the values
    // were left out.
    EXPECT_TRUE(PageShows("WebBrowser8", "学习卡号"));
    EXPECT_EQ(PageText(*Find<QWebEngineView>("WebBrowser8")).find("demo02"), std::string::npos);
}

TEST_F(OnlineGuiTest, FeedbackOnTheCurrentQuestionIsSentOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow());
    ASSERT_NO_FATAL_FAILURE(OpenFirstChapterInTestMode());
    ASSERT_TRUE(session().TestRunning());
    // Drives the dialog once it is shown: a report typed and sent, then closed if still open.
    auto report = [&](bool* shown) {
        *shown = false;
        // The click on buttfk does not return until the modal dialog has closed, so the typing
        // must come from a timer that the dialog's own event loop serves. Being local, the timer
        // stops when report returns.
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&, shown] {
            QWidget* modal = QApplication::activeModalWidget();
            // Ticks go on every 50 ms, so the work is done once and only for the feedback dialog;
            // another modal window is left alone. The flag is set before typing, since simulated
            // input can let a further tick in.
            if (*shown || !modal || modal->objectName() != QStringLiteral("frmMailFK")) return;
            *shown = true;
            auto* text = modal->findChild<QLineEdit*>(QStringLiteral("FlatEdit3"));
            // Typing then replaces whatever the field holds instead of adding to it.
            text->selectAll();
            QTest::keyClicks(text, QStringLiteral("the answer key is wrong"));
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("PushButton1")),
                              Qt::LeftButton);
            // Where sending leaves the dialog open, it has to be closed here, or the click that
            // opened it would never return.
            if (modal->isVisible())
                QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("PushButton2")),
                                  Qt::LeftButton);
        });
        driver.start(50);
        QTest::mouseClick(Find<QPushButton>("buttfk"), Qt::LeftButton);
    };

    bool shown = false;
    // Three rounds on the same question: a failed one must not count as sent, or the second would
    // be refused the way the third is.
    ASSERT_TRUE(server.SetFailure("lmnet/stfk.asp", Failure::Error).ok());
    report(&shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(prompt.messages.back(), "反馈失败，服务器未响应或请检查反馈内容！");
    EXPECT_TRUE(server.Rows("feedback").empty());

    ASSERT_TRUE(server.ClearFailures().ok());
    report(&shown);
    EXPECT_EQ(prompt.messages.back(), "反馈完成，感谢您的反馈！");
    const auto stored = server.Rows("feedback");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["ksxm"].asText(), "demo01");
    // The chapter has just been opened, so the current question is number 1 of the paper.
    EXPECT_EQ(stored[0]["bs"].asText(), session().QuestionId(1));

    report(&shown);
    EXPECT_EQ(prompt.messages.back(), "此试题已经被反馈！");
    // The refusal must also keep the server at one row, not merely show a message.
    EXPECT_EQ(server.Rows("feedback").size(), 1u);
}

TEST_F(OnlineGuiTest, APredictedChapterIsDownloadedFromTheTreeAndOpened) {
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow());
    const QString chapter = QStringLiteral("押题一 药物的体内过程");
    // Counts the chapter's rows in the local bank afresh on each call: 0 at the start and after
    // each failed download, 3 after the good one.
    auto local = [&] {
        return root->databases()
            .bank
            .QueryValue("SELECT count(*) FROM 题库表 WHERE 类别 = '押题试卷' AND 章节 = ?",
                        {chapter.toStdString()})
            .value()
            ->asInt();
    };
    ASSERT_EQ(local(), 0);

    // A cut reply and a server error leave the bank as it was.
    for (Failure f : {Failure::Malformed, Failure::Error}) {
        ASSERT_TRUE(server.SetFailure("lmnet/ytxml.asp", f).ok());
        // False means that no chapter was opened; the count and the hidden progress bar then show
        // that the failed download left nothing behind.
        EXPECT_FALSE(ClickChapter(QStringLiteral("K_"), chapter));
        EXPECT_EQ(local(), 0);
        EXPECT_FALSE(Find<QProgressBar>("ProgressBar1")->isVisible());
    }
    ASSERT_TRUE(server.ClearFailures().ok());

    // While the rows arrive the test frame is disabled.
    std::optional<bool> frameEnabled;
    // The download runs inside ClickChapter, so the frame's state in the middle of it can only be
    // caught from a signal.
    QObject::connect(Find<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged,
                     &window().view(), [&](int value) {
                         // The first value above 0 decides, so a reset to 0 is passed over and
                         // later rows change nothing. If no such value comes, the optional stays
                         // empty and the comparison with false below fails.
                         if (value > 0 && !frameEnabled)
                             frameEnabled = Find<QWidget>("frametkcs")->isEnabled();
                     });
    // Drops what the failed rounds left, so that exactly one message, the download question, can
    // be expected.
    prompt.messages.clear();
    // Even a successful download returns false, because this click only fetches the rows; opening
    // the chapter takes the second click below.
    EXPECT_FALSE(ClickChapter(QStringLiteral("K_"), chapter));  // asked, then downloaded
    EXPECT_EQ(frameEnabled, std::optional<bool>(false));
    EXPECT_TRUE(Find<QWidget>("frametkcs")->isEnabled());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], shell::kPredictedDownloadQuestion);
    EXPECT_EQ(local(), 3);
    // The bar's range is the number of rows, so it ends at 3 like the local count.
    EXPECT_EQ(Find<QProgressBar>("ProgressBar1")->maximum(), 3);
    EXPECT_FALSE(Find<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_FALSE(root->core().tip().state().open);

    // The counts agree now: the chapter opens as a paper of its three questions.
    ASSERT_TRUE(ClickChapter(QStringLiteral("K_"), chapter));
    ASSERT_TRUE(session().TestRunning());
    EXPECT_EQ(session().paperQuestionCount, 3);
}

}  // namespace
}  // namespace tavlen::testing

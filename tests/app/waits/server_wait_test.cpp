// Waits on a stalled server (a script that accepts and never answers within the request's
// timeout) keep the windows alive: a click's wait paints and ticks but takes no input, and the
// login's readiness probe takes none of the window's time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/records/recent_papers_dialog.h"
#include "app/root/app_root.h"
#include "app/support/qt_wait.h"
#include "app/support/standin_edition.h"
#include "app/support/wait_watch.h"
#include "common/codec/jmjm.h"
#include "common/database/databases.h"
#include "common/remote_sql/server_sql_setup.h"
#include "online/refresh/question_refresh.h"
#include "online/sync/record_uploader.h"
#include "papers/classified_paper.h"
#include "shell/recording_dialogs.h"
#include "support/bank_builder.h"
#include "support/fake_ui.h"
#include "support/fake_views.h"
#include "support/program_folder.h"
#include "support/shipped_page_script.h"
#include "support/standin.h"

namespace tavlen::app {
namespace {

using testing::FakePrompt;
using testing::PointAt;
using testing::ProgramFolder;
using testing::StandinFor;
using testing::StandinServer;
using testing::WaitUntil;
using testing::WaitWatch;

constexpr int kTimeoutMs = 1500;  // the requests' total timeout in these tests

AppRootOptions ShortTimeouts(const ProgramFolder& folder) {
    AppRootOptions o;
    o.keyFile = folder.path("keys/secret.key");
    o.http.connectTimeout = std::chrono::milliseconds(kTimeoutMs);
    o.http.totalTimeout = std::chrono::milliseconds(kTimeoutMs);
    return o;
}

class ServerWaitTest : public ::testing::Test {
  protected:
    ServerWaitTest() : server(StandinFor(folder)) {
        PointAt(folder, server);
        if (!WriteShippedPageScript(folder)) throw std::runtime_error("no page script");
        root = AppRoot::Open(folder.appPath(), prompt, ShortTimeouts(folder));
        if (!root) throw std::runtime_error("the program folder cannot be opened");
    }

    FrmLoginView& login() { return root->login().view(); }
    template <typename T>
    T* Control(QWidget& window, const char* name) {
        T* w = window.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Type(QLineEdit& box, const QString& text) {
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Delete);
        QTest::keyClicks(&box, text);
    }
    bool Waiting() { return root->waiter().waiting() > 0; }
    void Stall(const char* script) {
        ASSERT_TRUE(server.SetFailure(script, StandinServer::Failure::Stall, 30).ok());
    }

    // What a timer saw during the wait of a click.
    struct Seen {
        bool busyCursor = false;
        bool typedArrived = true;
    };
    // Types into box while the click waits, and looks at the cursor.
    void LookDuring(QLineEdit& box, Seen& seen) {
        QTimer::singleShot(400, [&] {
            if (!Waiting()) return;
            const QCursor* cursor = QApplication::overrideCursor();
            seen.busyCursor = cursor && cursor->shape() == Qt::BusyCursor;
            const QString before = box.text();
            QTest::keyClicks(&box, "zz");
            seen.typedArrived = box.text() != before;
        });
    }

    ProgramFolder folder;
    StandinServer server;
    FakePrompt prompt;
    std::unique_ptr<AppRoot> root;
};

TEST_F(ServerWaitTest, ALoginClickOnAStalledServerPaintsTicksAndTakesNoInput) {
    root->Start();
    auto* button = Control<QPushButton>(login(), "XPbutton1");
    ASSERT_TRUE(WaitUntil([&] { return button->isEnabled(); }, 15000));
    auto* card = Control<QLineEdit>(login(), "txtkh");
    Type(*card, "demo01");
    Type(*Control<QLineEdit>(login(), "txtPassword"), "tv2012");
    Stall("lmnet/tvsoftmdb/remotesql1.asp");

    WaitWatch watch(login(), [&] { return Waiting(); });
    Seen seen;
    LookDuring(*card, seen);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(button, Qt::LeftButton);
    const qint64 waited = clock.elapsed();

    // The wait lasted the request's timeout, and the window lived meanwhile.
    EXPECT_GE(waited, kTimeoutMs - 100);
    EXPECT_LT(waited, kTimeoutMs + 3000);
    EXPECT_GE(watch.ticks(), 20);
    EXPECT_LT(watch.maxTickGapMs(), 100);
    EXPECT_GE(watch.paints(), 10);
    EXPECT_LT(watch.maxPaintGapMs(), 100);
    EXPECT_TRUE(seen.busyCursor);
    EXPECT_FALSE(seen.typedArrived);
    EXPECT_EQ(card->text(), "demo01");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(Waiting());
    // The card check failed: no main window, and the login may be tried again.
    EXPECT_EQ(root->mainWindow(), nullptr);
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(ServerWaitTest, TheReadinessProbeOnAStalledServerLeavesTheLoginWindowToTheUser) {
    Stall("lmnet/login.asp");
    root->Start();
    auto* label = Control<QLabel>(login(), "Label1");
    auto* card = Control<QLineEdit>(login(), "txtkh");
    Type(*card, "");
    // The probe is sent on the first tick and stalls past its timeout, then again.
    WaitWatch watch(login());
    ASSERT_TRUE(WaitUntil([&] { return root->login().controller().ProbeUnderWay(); }, 5000));
    QTest::keyClicks(card, "demo");
    EXPECT_EQ(card->text(), "demo");  // typed while the probe waits
    const bool counted = WaitUntil(
        [&] {
            return label->text().contains(
                QStringLiteral("%1秒（60秒）").arg(kTimeoutMs / 1000 + 2));
        },
        kTimeoutMs + 4000);
    EXPECT_TRUE(counted) << label->text().toStdString();
    EXPECT_LT(watch.maxTickGapMs(), 100);
    EXPECT_LT(watch.maxPaintGapMs(), 100);
    EXPECT_FALSE(Control<QPushButton>(login(), "XPbutton1")->isEnabled());

    // Once the script answers, the next probe makes the server ready.
    ASSERT_TRUE(server.ClearFailures().ok());
    EXPECT_TRUE(WaitUntil([&] { return root->server().serverReachable; }, kTimeoutMs + 4000));
}

TEST_F(ServerWaitTest, ARecordDownloadOnAStalledServerPaintsTicksAndTakesNoInput) {
    testing::FakeWindows windows;
    windows.AttachTo(root->core());
    root->core().session().cardNumber = "demo01";
    common::EditionProfile e = root->edition();
    e.MainServerUrl = server.baseUrl();
    common::remote::ConfigureServerWorkSql(root->core().serverWorkSql(), e);
    ASSERT_NE(root->core().handIn(), nullptr);
    FrmzjsjDialog dialog(root->core().context(), *root->core().handIn(),
                         root->core().serverWorkSql(), "药学专业知识一");
    dialog.show();
    auto* box = new QLineEdit(&dialog);
    box->show();
    Stall("lmnet/tvsoftmdb/remotemdb1.asp");

    WaitWatch watch(dialog, [&] { return Waiting(); });
    Seen seen;
    LookDuring(*box, seen);
    QTest::mouseClick(Control<QPushButton>(dialog, "Command9"), Qt::LeftButton);

    EXPECT_GE(watch.ticks(), 20);
    EXPECT_LT(watch.maxTickGapMs(), 100);
    EXPECT_LT(watch.maxPaintGapMs(), 100);
    EXPECT_TRUE(seen.busyCursor);
    EXPECT_FALSE(seen.typedArrived);
    // The failed download is reported once and may be tried again.
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(Control<QPushButton>(dialog, "Command9")->isEnabled());
}

TEST_F(ServerWaitTest, TheRecordUploadOnAStalledServerTakesNothingFromTheWindow) {
    // The program's uploader over a clock the test moves to its slot; Timer5's drive.
    testing::FakeClock clock;
    shell::CoreRoot& core = root->core();
    papers::PapersContext ctx{core.context().dbs,
                              core.session(),
                              core.serverSql(),
                              core.serverClock(),
                              clock,
                              prompt,
                              root->log(),
                              core.context().random,
                              core.context().appPath};
    core.session().cardNumber = "demo01";
    common::EditionProfile e = root->edition();
    e.MainServerUrl = server.baseUrl();
    common::remote::ConfigureServerWorkSql(core.serverWorkSql(), e);
    ASSERT_TRUE(ctx.work()
                    .Execute("INSERT INTO stgjb (rq, da, bs, km, kh, xlh, zw) VALUES "
                             "('2026-03-01 09:00:00', 'A', '101', '药学专业知识一', 'demo01', "
                             "'DINST', '1')")
                    .ok());
    online::RecordUploader uploader(ctx, core.serverWorkSql());
    uploader.SetMainWindowStartTime();
    Stall("lmnet/tvsoftmdb/remotemdb1.asp");
    QTimer timer5;
    QObject::connect(&timer5, &QTimer::timeout, [&] {
        clock.Advance(1000);
        uploader.tick();
    });
    clock.Advance(38'000);  // the slot is two ticks away

    QWidget window;
    auto* box = new QLineEdit(&window);
    window.show();
    box->setFocus();
    WaitWatch watch(window);
    timer5.start(100);
    ASSERT_TRUE(WaitUntil([&] { return uploader.busy(); }, 2000));
    // While its requests are under way the window takes every key.
    QString typed;
    const bool stayedUnderWay = !WaitUntil(
        [&] {
            QTest::keyClick(box, Qt::Key_A);
            typed += 'a';
            return !uploader.busy() || box->text() != typed;
        },
        kTimeoutMs / 2);
    EXPECT_TRUE(stayedUnderWay);
    EXPECT_EQ(box->text(), typed);
    EXPECT_GE(typed.size(), 5);
    // It ends at the request's timeout; the question stays marked for a later slot.
    ASSERT_TRUE(WaitUntil([&] { return !uploader.busy(); }, kTimeoutMs + 3000));
    EXPECT_FALSE(uploader.lastError().empty());
    EXPECT_LT(watch.maxTickGapMs(), 100);
    EXPECT_LT(watch.maxPaintGapMs(), 100);
    EXPECT_EQ(online::PendingQuestions(ctx.work(), "demo01").value().size(), 1u);
}

TEST_F(ServerWaitTest, TheQuestionCheckPaintsAndSaysSoWhileItWaitsThenAsksToReconnect) {
    shell::CoreRoot& core = root->core();
    testing::BankBuilder bank{root->databases().bank, root->edition()};
    const std::int64_t id = bank.Add({});
    core.session().paperKey = "药学专业知识一_章节练习_第一章";
    ASSERT_TRUE(root->databases()
                    .work
                    .Execute("INSERT INTO 测试表 (题号, 卷号, 标识) VALUES (1, ?, ?)",
                             {core.session().paperKey, std::to_string(id)})
                    .ok());
    core.server().serverBaseUrl = server.scriptBaseUrl();
    core.session().cardNumber = "demo01";
    core.server().encodedPassword = common::jmjm(root->edition().CodecShift).JmEn("tv2012");
    common::EditionProfile e = root->edition();
    e.MainServerUrl = server.baseUrl();
    common::remote::ConfigureServerSql(core.serverSql(), e);
    Stall("lmnet/infoToWeb_zwb8rq.asp");

    QWidget window;
    auto* box = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &window; }, 2000));
    WaitWatch watch(window, [&] { return Waiting(); });
    Seen seen;
    LookDuring(*box, seen);
    QString note;
    QTimer::singleShot(QtWaiter::kNoteDelayMs + 200, [&] {
        if (auto* line = window.findChild<QLabel*>(QtWaiter::kNoteName)) note = line->text();
    });
    // Yes: the login is checked again (the card check still answers) and the check ends.
    prompt.yesNoAnswers = {true};
    prompt.defaultYes = false;
    EXPECT_TRUE(core.questionRefresh().Verify(1));

    EXPECT_EQ(note.toStdString(), online::kCheckingNote);
    EXPECT_EQ(window.findChild<QLabel*>(QtWaiter::kNoteName), nullptr);  // gone with the wait
    EXPECT_GE(watch.ticks(), 20);
    EXPECT_LT(watch.maxTickGapMs(), 100);
    EXPECT_LT(watch.maxPaintGapMs(), 100);
    EXPECT_TRUE(seen.busyCursor);
    EXPECT_FALSE(seen.typedArrived);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{online::kReconnectQuestion});
}

TEST_F(ServerWaitTest, ThePracticeWindowsQuestionCheckOnAStalledServerLeavesTheWindowAlive) {
    testing::FakeWindows windows;
    windows.AttachTo(root->core());
    shell::CoreRoot& core = root->core();
    testing::BankBuilder bank{root->databases().bank, root->edition()};
    testing::TestQuestion question{.kind = "单项选择题"};
    question.stem = "第1题";
    question.key = "B";
    bank.Add(question);
    ASSERT_TRUE(common::SeedKindSettings(root->databases().work, root->databases().bank).ok());
    core.session().subjects = {"药学专业知识一"};
    core.session().cardNumber = "demo01";
    core.session().installCode = "INST";
    core.session().paperKey = papers::Zjsj2(core.context(), "K_药学专业知识一_章节练习_第一章_1");
    ASSERT_FALSE(core.session().paperKey.empty());
    core.server().serverBaseUrl = server.scriptBaseUrl();
    core.server().encodedPassword = common::jmjm(root->edition().CodecShift).JmEn("tv2012");
    common::EditionProfile e = root->edition();
    e.MainServerUrl = server.baseUrl();
    common::remote::ConfigureServerSql(core.serverSql(), e);
    Stall("lmnet/infoToWeb_zwb8rq.asp");
    // Yes: the login is checked again (the card check still answers) and the check ends.
    prompt.yesNoAnswers = {true};
    prompt.defaultYes = false;

    testing::RecordingDialogs dialogs;
    PracticeWindow* opened = root->OpenPractice({.showMain = [] {},
                                                 .hideMain = [] {},
                                                 .displayDialog = [] {},
                                                 .calculator = [] {},
                                                 .questionDialogs = &dialogs});
    ASSERT_NE(opened, nullptr);
    QPointer<PracticeWindow> window = opened;
    auto* box = new QLineEdit(opened);
    box->setObjectName(QStringLiteral("typed"));
    box->show();
    opened->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == opened; }, 2000));
    box->setFocus();
    const pages::PracticeState& practice = opened->controller().practice();
    ASSERT_TRUE(practice.checkTimerOn);

    // Keys typed into the window while its check waits on the server, and those lost.
    auto underWay = [&] { return practice.checksDone >= 2 && prompt.messages.empty(); };
    WaitWatch watch(*opened, underWay);
    QString typed;
    int lost = 0;
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (!underWay()) return;
        const QString before = box->text();
        QTest::keyClick(box, Qt::Key_A);
        typed += 'a';
        if (box->text() != before + 'a') ++lost;
    });
    typist.start(20);

    // The window's ticker checks question 1 ten seconds after the page was shown.
    ASSERT_TRUE(WaitUntil([&] { return practice.checksDone >= 2; }, 14000));
    const int checksStarted = practice.checksDone;
    const bool stayedUnderWay = !WaitUntil([&] { return !underWay(); }, kTimeoutMs / 2);
    EXPECT_TRUE(stayedUnderWay);
    // A second tick meanwhile starts no other check and applies nothing yet.
    if (stayedUnderWay) {
        opened->controller().Timer2_Tick();
        EXPECT_TRUE(underWay());
    }
    EXPECT_EQ(practice.checksDone, checksStarted);

    // The stalled stamp request times out; a later tick asks the reconnect question.
    ASSERT_TRUE(WaitUntil([&] { return !underWay(); }, kTimeoutMs + 3000));
    typist.stop();
    EXPECT_EQ(lost, 0);
    EXPECT_GE(typed.size(), 20);
    EXPECT_EQ(box->text(), typed);
    EXPECT_GE(watch.ticks(), 20);
    EXPECT_LT(watch.maxTickGapMs(), 100);
    EXPECT_GE(watch.paints(), 10);
    EXPECT_LT(watch.maxPaintGapMs(), 100);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{online::kReconnectQuestion});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // One check was made: later ticks start none and ask nothing more.
    QTest::qWait(kTimeoutMs + 1000);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{online::kReconnectQuestion});
    EXPECT_EQ(practice.checksDone, checksStarted);
    EXPECT_FALSE(practice.checkTimerOn);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    window->close();
}

}  // namespace
}  // namespace tavlen::app

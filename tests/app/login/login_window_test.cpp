// The login window driven by its controls against the stand-in server on loopback.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/login/frm_login_view.h"
#include "app/support/qt_wait.h"
#include "app/ui/qt_ui.h"
#include "common/database/databases.h"
#include "common/settings/ini_file.h"
#include "platform/protect/secret_protect.h"
#include "shell/login/modczxt.h"
#include "support/fake_ui.h"
#include "support/program_folder.h"
#include "support/standin.h"

namespace tavlen::app {
namespace {

using testing::FakeAppControl;
using testing::FakePrompt;
using testing::ProgramFolder;
using testing::StandinServer;
using testing::WaitUntil;

class RecordingMainWindow : public shell::MainWindowLauncher {
  public:
    int shows = 0;
    void ShowMainWindow() override { ++shows; }
    bool MainWindowLoaded() const override { return shows > 0; }
    void UnloadMainWindow() override {}
};

class NoLogWindow : public shell::LoginLogWindow {
  public:
    void ShowLog(const std::string&) override { ADD_FAILURE() << "the login gave up"; }
};

StandinServer::Options StandinFor(const ProgramFolder& folder) {
    StandinServer::Options o = StandinServer::DefaultOptions();
    o.editionFile = folder.path("edition.ini");
    return o;
}

class LoginWindowTest : public ::testing::Test {
  protected:
    LoginWindowTest()
        : server(StandinFor(folder)),
          edition(folder.edition()),
          serverSql(http, clock),
          serverWorkSql(http, clock),
          lock(folder.path("tavlen.lock")),
          protector(folder.path("keys/secret.key")),
          controller(shell::LoginParts{folder.appPath(),
                                       folder.iniPath(),
                                       edition,
                                       Modczxt::GetOSVersion(),
                                       prompt,
                                       app,
                                       clock,
                                       skin,
                                       lock,
                                       protector,
                                       http,
                                       serverSql,
                                       serverWorkSql,
                                       mainRequest,
                                       backupRequest,
                                       logWindow,
                                       mainWindow,
                                       updateCheck,
                                       serverSession,
                                       session,
                                       [this] {
                                           databases = modDB::OpenDatabases(
                                               folder.appPath(), folder.edition(), prompt, app);
                                           return databases.has_value();
                                       }}),
          view(controller) {}

    static EditionProfile On(EditionProfile e, const StandinServer& s) {
        e.MainServerUrl = s.baseUrl();
        e.BackupServerUrl = s.scriptBaseUrl();
        return e;
    }

    template <typename T>
    T* Control(const char* name) {
        T* w = view.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void Type(const char* name, const QString& text) {
        auto* box = Control<QLineEdit>(name);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    ProgramFolder folder;
    StandinServer server;
    EditionProfile edition;
    net::HttpClient http;
    ui::SystemClock clock;
    FakePrompt prompt;
    FakeAppControl app;
    QtSkinTarget sheets;
    skin::Skin skin{sheets};
    classSql serverSql;
    classSql serverWorkSql;
    instance::InstanceLock lock;
    protect::SecretProtector protector;
    shell::HttpReachabilityRequest mainRequest;
    shell::HttpReachabilityRequest backupRequest;
    NoLogWindow logWindow;
    RecordingMainWindow mainWindow;
    shell::UpdateCheckNotBuilt updateCheck;
    online::ServerSession serverSession;
    papers::TestSession session;
    std::optional<Databases> databases;
    shell::frmLogin controller;
    FrmLoginView view;
};

TEST_F(LoginWindowTest, SignsInWithTheDemoCardOnceTheServerIsReady) {
    edition = On(edition, server);
    view.Load();
    ASSERT_TRUE(view.isVisible());
    EXPECT_EQ(view.windowTitle().toStdString(), edition.CaptionPrefix + edition.CaptionSuffix);
    auto* button = Control<QPushButton>("XPbutton1");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(view.timer2()->isActive());

    ASSERT_TRUE(WaitUntil([&] { return button->isEnabled(); }, 15000));
    EXPECT_EQ(Control<QLabel>("Label1")->text(),
              QStringLiteral("登录提示：考试服务器已就绪，点击[登录]进入！"));
    EXPECT_FALSE(view.timer2()->isActive());

    Type("txtkh", " DEMO01");
    Type("txtPassword", "tv2012");
    QTest::mouseClick(Control<QCheckBox>("Check1"), Qt::LeftButton);
    ASSERT_TRUE(Control<QCheckBox>("Check1")->isChecked());
    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_EQ(mainWindow.shows, 1);
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(session.cardNumber, "demo01");
    EXPECT_EQ(serverSession.serverBaseUrl, server.scriptBaseUrl());
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(modini::IniRead(folder.iniPath(), "xhqset", "loginname"), "demo01");
    EXPECT_TRUE(protect::IsProtected(modini::IniRead(folder.iniPath(), "xhqset", "loginpass")));
}

TEST_F(LoginWindowTest, EnterInThePasswordBoxLogsInAndAWrongPasswordSaysSo) {
    edition = On(edition, server);
    view.Load();
    auto* button = Control<QPushButton>("XPbutton1");
    ASSERT_TRUE(WaitUntil([&] { return button->isEnabled(); }, 15000));

    Type("txtkh", "demo01");
    Type("txtPassword", "wrong-pw");
    QTest::keyClick(Control<QLineEdit>("txtPassword"), Qt::Key_Return);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0],
              "登录提示：请检查［正式登录］的学习卡号(demo01)和登录密码是否字符正确或者重新登录！");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(mainWindow.shows, 0);

    Type("txtPassword", "tv2012");
    QTest::keyClick(Control<QLineEdit>("txtPassword"), Qt::Key_Return);
    EXPECT_EQ(mainWindow.shows, 1);
}

}  // namespace
}  // namespace tavlen::app

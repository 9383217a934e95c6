// The login window of the composition root, driven by its controls against the stand-in
// server on loopback.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/main_window/main_window.h"
#include "app/root/app_root.h"
#include "app/support/qt_wait.h"
#include "app/support/standin_edition.h"
#include "common/settings/ini_file.h"
#include "platform/protect/secret_protect.h"
#include "support/fake_ui.h"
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

// Each test gets its own program folder, a server to match it and a root that is not started yet;
// the tests call Start themselves.
class LoginWindowTest : public ::testing::Test {
  protected:
    LoginWindowTest() : server(StandinFor(folder)) {
        // The folder has to name the server's address before the root is opened on it.
        PointAt(folder, server);
        // Throws because GoogleTest's ASSERT macros cannot be used in a constructor; the exception
        // still fails the test before its body runs.
        if (!WriteShippedPageScript(folder)) throw std::runtime_error("no page script");
        root = AppRoot::Open(folder.appPath(), prompt, {folder.path("keys/secret.key"), {}});
        if (!root) throw std::runtime_error("the program folder cannot be opened");
    }

    FrmLoginView& view() { return root->login().view(); }

    template <typename T>
    T* Control(const char* name) {
        T* w = view().findChild<T*>(name);
        // A missing control is reported by name, but null is still returned, as a function with a
        // result cannot use ASSERT.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void Type(const char* name, const QString& text) {
        auto* box = Control<QLineEdit>(name);
        // Empties the box before typing, since it may hold a saved value. Real key events are
        // used, so the box's own input handling takes part.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    std::string Ini(const char* key) const {
        return common::IniRead(folder.iniPath(), "xhqset", key);
    }

    ProgramFolder folder;
    StandinServer server;
    FakePrompt prompt;
    std::unique_ptr<AppRoot> root;
};

TEST_F(LoginWindowTest, SignsInWithTheDemoCardOnceTheServerIsReady) {
    root->Start();
    ASSERT_TRUE(view().isVisible());
    const common::EditionProfile& edition = root->edition();
    EXPECT_EQ(view().windowTitle().toStdString(), edition.CaptionPrefix + edition.CaptionSuffix);
    auto* button = Control<QPushButton>("XPbutton1");
    // Login stays locked until the server has answered. Meanwhile timer2 runs, and it has stopped
    // once the button is enabled.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(view().timer2()->isActive());
    EXPECT_TRUE(root->serverClockTimer().active());

    // Waiting runs the timers and the network traffic; the generous limit leaves room for a slow
    // start.
    ASSERT_TRUE(WaitUntil([&] { return button->isEnabled(); }, 15000));
    EXPECT_EQ(Control<QLabel>("Label1")->text(),
              QStringLiteral("登录提示：考试服务器已就绪，点击[登录]进入！"));
    EXPECT_FALSE(view().timer2()->isActive());

    // The leading space and the capitals are deliberate: the session and the ini file below both
    // hold "demo01".
    Type("txtkh", " DEMO01");
    Type("txtPassword", "tv2012");
    // Ticks the box that saves the password. The saved value is then checked to be in protected
    // form, not plain text.
    QTest::mouseClick(Control<QCheckBox>("Check1"), Qt::LeftButton);
    ASSERT_TRUE(Control<QCheckBox>("Check1")->isChecked());
    QTest::mouseClick(button, Qt::LeftButton);

    // A failed login leaves no main window, so the test must stop before it is used.
    ASSERT_NE(root->mainWindow(), nullptr);
    EXPECT_TRUE(root->mainWindow()->view().isVisible());
    EXPECT_FALSE(view().isVisible());
    // The main window's load wrote its status line over the login's.
    EXPECT_EQ(Control<QLabel>("Label1")->text().toStdString(),
              "成功登录考试系统，正在加载数据，稍等......\r\n\r\n"
              "提示信息：更新检查完毕！正在等待登录！");
    EXPECT_EQ(root->core().session().cardNumber, "demo01");
    EXPECT_EQ(root->server().serverBaseUrl, server.scriptBaseUrl());
    EXPECT_EQ(Ini("loginname"), "demo01");
    EXPECT_TRUE(platform::protect::IsProtected(Ini("loginpass")));
}

TEST_F(LoginWindowTest, EnterInThePasswordBoxLogsInAndAWrongPasswordSaysSo) {
    root->Start();
    auto* button = Control<QPushButton>("XPbutton1");
    ASSERT_TRUE(WaitUntil([&] { return button->isEnabled(); }, 15000));

    Type("txtkh", "demo01");
    Type("txtPassword", "wrong-pw");
    // Return in the password box has to do the same as the login button.
    QTest::keyClick(Control<QLineEdit>("txtPassword"), Qt::Key_Return);
    // Exactly one message, which also repeats the card number that was typed.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0],
              "登录提示：请检查［正式登录］的学习卡号(demo01)和登录密码是否字符正确或者重新登录！");
    // A refused login must leave the button usable, because the second attempt follows in the same
    // window.
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(root->mainWindow(), nullptr);

    // Only the password is typed again; the card number is still in its box from the first
    // attempt.
    Type("txtPassword", "tv2012");
    QTest::keyClick(Control<QLineEdit>("txtPassword"), Qt::Key_Return);
    EXPECT_NE(root->mainWindow(), nullptr);
    EXPECT_EQ(Ini("loginpass"), "");  // "保存密码" was not ticked
}

}  // namespace
}  // namespace tavlen::app

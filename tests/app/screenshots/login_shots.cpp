/*
 * Walks the login from its waiting state to the main window, with pictures on the way. The order
 * matters: the waiting view is saved before a server is ready, the card is typed once the button
 * is enabled, and the login click leads to the main window that later shots ask for.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/login/login_window.h"
#include "app/screenshots/shooter.h"
#include "shell/login/login_log_controller.h"

namespace tavlen::screenshots {
namespace {

// The demo card of the stand-in (data/standin/userb.tsv).
constexpr char kDemoCard[] = "demo01";
constexpr char kDemoPassword[] = "tv2012";

}  // namespace

void LoginShots(Shooter& s) {
    app::LoginStage& login = s.root().login();
    app::FrmLoginView& view = login.view();
    s.root().Start();
    if (!view.isVisible()) return s.Fail("the login window did not show");
    s.Save(view, "login_waiting");

    auto* button = view.findChild<QPushButton*>("XPbutton1");
    if (!s.WaitUntil([&] { return button->isEnabled(); })) {
        return s.Fail("no server became ready");
    }
    // The log window as the give-up shows it, over the log written so far.
    {
        // A separate log takes a copy of the text, so the time-out lines added for the picture
        // stay out of the controller's own log.
        shell::LoginLog log;
        log.AppendRaw(login.controller().log().text());
        log.AppendRaw(
            "登录提示：验证OVMEC-2已超时!\r\n登录提示：考试服务器连接失败，请稍后再试!\r\n\r\n"
            "请复制以上登录信息给客服！");
        app::FrmdlrzView logView(shell::FrmdlrzText(log));
        logView.show();
        s.Save(logView, "login_log");
    }

    auto* card = view.findChild<QLineEdit*>("txtkh");
    auto* password = view.findChild<QLineEdit*>("txtPassword");
    // Cleared first, since typed keys would be added to any text already there.
    card->clear();
    QTest::keyClicks(card, kDemoCard);
    password->clear();
    QTest::keyClicks(password, kDemoPassword);
    s.Save(view, "login_ready");
    QTest::mouseClick(button, Qt::LeftButton);
    if (!s.WaitUntil([&] { return s.root().MainWindowReady(); })) {
        s.Fail("the main window did not show its first page");
    }
}

}  // namespace tavlen::screenshots

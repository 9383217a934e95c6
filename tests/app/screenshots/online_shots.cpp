/*
 * Drives the main window into states fed by notices, the account and feedback, and saves a picture
 * of each. Both functions take the windows and the core from the Shooter's root; a state that
 * cannot be reached is counted through Fail, and the run goes on. Clicks and timers only take
 * effect while events are processed, so a wait stands between each action and its picture. The
 * feedback group needs a paper already in the session.
 */
#include <QPushButton>
#include <QTest>

#include "app/feedback/feedback_dialog.h"
#include "app/main_window/main_window.h"
#include "app/main_window/main_window_assembly.h"
#include "app/notices/notice_window.h"
#include "app/screenshots/shooter.h"
#include "common/util/date_time_text.h"

namespace tavlen::screenshots {

void NoticeShots(Shooter& s) {
    app::MainWindowAssembly* w = s.root().mainWindow();
    if (w == nullptr) return s.Fail("no main window");
    app::FrmMainView& view = w->view();
    view.show();
    shell::CoreRoot& core = s.root().core();

    // The latest notice: its tick is brought forward (the base 44 seconds back, quick ticks).
    app::NoticeWiring& notices = w->online().notices();
    // Base and interval work together: at one tick per 50 ms, the 3000 ms wait below has room for
    // about 60 ticks.
    core.noticePopup().SetNoticeTimeBase(common::Now(s.root().clock()) - std::chrono::seconds(44));
    notices.timer2().timer().setInterval(50);
    if (!s.WaitUntil([&] { return notices.tipView().isVisible(); }, 3000)) {
        s.Fail("the notice popup did not show");
    } else {
        s.Settle(800);
        s.Save(notices.tipView(), "notice_popup");
        QTest::mouseClick(notices.tipView().findChild<QPushButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        s.Settle(1200);
        s.Save(view, "notice_tab");
    }

    // The account page of the card on the tab 学习记录.
    w->frm().tabcmd_Click(3);
    // The tab was switched by calling its handler directly, not by a click in the view, so the
    // view is redrawn before its button is used.
    view.Redraw();
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("PushButton8")), Qt::LeftButton);
    s.Settle(1200);
    s.Save(view, "account_page");
    // The main window is shared with the other groups, so tab 0 is selected again, whether or not
    // the popup showed.
    w->frm().tabcmd_Click(0);
    view.Redraw();
}

void FeedbackShots(Shooter& s) {
    app::MainWindowAssembly* w = s.root().mainWindow();
    if (w == nullptr) return s.Fail("no main window");
    app::FrmMainView& view = w->view();
    shell::CoreRoot& core = s.root().core();
    // The feedback dialog over the first question of the last paper.
    if (core.session().QuestionArraySize() < 1) return s.Fail("no paper for the feedback dialog");
    const papers::TestSession& session = core.session();
    app::FrmMailFKView dialog(core.feedback(),
                              {"", "", s.root().server().serverBaseUrl, "", "", session.installCode,
                               session.cardNumber, core.context().appPath},
                              &view);
    dialog.ShowQuestion(session, core.display().Look(), 1, session.questionSubject);
    // show() returns at once, unlike exec(), so this function has to run the events itself through
    // Settle before the picture.
    dialog.show();
    s.Settle(800);
    s.Save(dialog, "feedback_dialog");
    dialog.close();
}

}  // namespace tavlen::screenshots

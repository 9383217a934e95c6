#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/main_window/main_window.h"
#include "app/screenshots/shooter.h"
#include "papers/classified_paper.h"
#include "papers/test_run.h"

namespace tavlen::screenshots {

void SimExamShots(Shooter& s) {
    app::MainWindowAssembly* main = s.root().mainWindow();
    if (main == nullptr) return s.Fail("no main window");
    papers::PapersContext& ctx = s.root().core().context();
    // The first chapter of the bank, started as the running test.
    auto first =
        ctx.bank().Query("select 题型, 类别, 章节 from 题库表 order by zjid, 标识 limit 1");
    if (!first || first->empty()) return s.Fail("no chapter in the bank");
    const platform::db::Row& r = first->front();
    ctx.session.paperKey =
        papers::Zjsj2(ctx, "K_" + r[0].asText() + "_" + r[1].asText() + "_" + r[2].asText() + "_0");
    if (ctx.session.paperKey.empty()) return s.Fail("no chapter paper");
    ctx.session.paperViewCurrent = false;
    if (!papers::Ksksaa(ctx)) return s.Fail("the test did not start");

    bool shot = false;
    bool started = false;
    // Once the window is up and its activation has shown the question (the window's loading
    // processes events: the shots must not run inside it).
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, [&] {
        app::SimExamWindow* w = main->simExam().window();
        if (started || !w || !w->isVisible() || QApplication::activeModalWidget() != w ||
            !ctx.session.paperViewCurrent)
            return;
        started = true;
        poller.stop();
        s.Settle(1200);
        shot = s.Save(*w, "simulated_exam");
        QTest::mouseMove(w, QPoint(1, w->height() / 2));
        s.Settle(300);
        s.Save(*w, "simulated_exam_menu");
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("XPbutton3")), Qt::LeftButton);
    });
    poller.start(50);
    // Closes the window if it never got that far.
    QTimer::singleShot(30000, [&] {
        if (started) return;
        if (app::SimExamWindow* w = main->simExam().window()) w->controller().XPbutton3_Click();
    });
    main->simExam().Show();
    if (!shot) s.Fail("the simulated exam");
}

}  // namespace tavlen::screenshots

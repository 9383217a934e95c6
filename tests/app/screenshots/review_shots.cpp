/*
 * Pictures the advanced-review window while it runs modally. The handler that opens it does not
 * return until it closes, so both timers are set beforehand: one polls for the drawn window, saves
 * it and closes it, the other closes a window still open after 60 seconds.
 */
#include <QLabel>
#include <QTimer>

#include "app/main_window/main_window.h"
#include "app/main_window/main_window_assembly.h"
#include "app/review/review_window.h"
#include "app/screenshots/shooter.h"
#include "app/support/drawn_review_window.h"

namespace tavlen::screenshots {

void ReviewShots(Shooter& s) {
    app::MainWindowAssembly* main = s.root().mainWindow();
    if (main == nullptr) return s.Fail("no main window");
    if (!s.ChooseFirstChapterPaper()) return;
    main->view().show();

    // The window runs modally: it is shot from a timer once its question is drawn.
    bool shot = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        app::ReviewWindow* review = testing::DrawnReviewWindow(*main);
        if (shot || !review) return;
        shot = true;
        watcher.stop();
        s.Settle(1200);
        s.Save(*review, "advanced_review");
        review->close();
    });
    watcher.start(100);
    // With the watcher as context, this call is dropped when the function returns, before its
    // captured references could dangle.
    QTimer::singleShot(60000, &watcher, [&] {
        if (main->reviewWindow()) main->reviewWindow()->close();
    });
    main->frm().command1_Click();
    watcher.stop();
    if (!shot) s.Fail("the advanced-review window did not show its question");
}

}  // namespace tavlen::screenshots

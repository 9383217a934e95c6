// The program's end: the loops that run are ended; with none running no quit request is left
// in the application, so the next loop (a modal dialog's) still runs.
#include "app/ui/qt_app_control.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace tavlen::testing {
namespace {

// True when a loop started now runs its events until it is told to stop.
bool LoopRuns() {
    QEventLoop loop;
    bool ran = false;
    QTimer::singleShot(0, &loop, [&] {
        ran = true;
        loop.quit();
    });
    return loop.exec() == 0 && ran;
}

TEST(QtAppControlTest, EndWithNoLoopRunningLeavesLaterLoopsRunning) {
    app::QtAppControl control;
    control.EndProgram();
    EXPECT_TRUE(control.Ending());
    EXPECT_TRUE(LoopRuns());
}

TEST(QtAppControlTest, EndInsideARunningLoopEndsIt) {
    app::QtAppControl control;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] { control.EndProgram(); });
    // A loop the end did not reach stops itself after a while.
    QTimer::singleShot(5000, &loop, [&] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_TRUE(control.Ending());
    // The application's own loop, run once, takes the quit request back as main's would.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_TRUE(LoopRuns());
}

}  // namespace
}  // namespace tavlen::testing

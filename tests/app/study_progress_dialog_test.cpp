/*
 * Checks that a progress bar is really repainted during a long report, by filling the bank with
 * 3000 questions, recording the bar's paint events through an event filter and building the report
 * in one call. The test runs no event loop between that call and the checks, so the recorded
 * paints happened inside it.
 */
#include <gtest/gtest.h>

#include <QEvent>
#include <QProgressBar>
#include <QTest>
#include <set>

#include "app/progress/study_progress_window.h"
#include "app/support/app_fixture.h"
#include "app/support/qt_wait.h"

namespace tavlen::testing {
namespace {

// Records the value the bar has each time it is painted.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QProgressBar& bar) : bar_(bar) { bar.installEventFilter(this); }
    // A filter sees the event before the bar does, so this reads the value about to be drawn;
    // returning false lets the bar still paint itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &bar_ && event->type() == QEvent::Paint) painted.push_back(bar_.value());
        return false;
    }
    std::vector<int> painted;

  private:
    QProgressBar& bar_;
};

class StudyProgressDialogTest : public AppTest {};

// The report is computed on the window thread; its bar is drawn as the count goes, not only
// before and after.
TEST_F(StudyProgressDialogTest, TheBarIsPaintedWhileTheReportIsBuilt) {
    {
        // The block ends the transaction before the dialog is built on the same database.
        platform::db::Transaction tx(root->databases().bank);
        for (int i = 0; i < 3000; ++i) bank.Add(TestQuestion{.subject = "法规"});
        ASSERT_TRUE(tx.Commit());
    }
    platform::log::Log log;
    app::Frmxxjd dialog({.bank = root->databases().bank,
                         .bankMemo = root->databases().bankMemo,
                         .work = root->databases().work,
                         .appPath = folder.appPath(),
                         .subjects = {"法规"},
                         .subject = "法规",
                         .prompt = prompt,
                         .log = log});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    PaintWatch watch(*bar);
    dialog.kmjd(0);  // the page's subject button
    // The set merges repeated paints of one value: 0, 0, 1 counts as two. Its last element is the
    // highest value drawn.
    const std::set<int> values(watch.painted.begin(), watch.painted.end());
    EXPECT_GE(values.size(), 10u) << watch.painted.size() << " paints";
    EXPECT_EQ(*values.rbegin(), bar->maximum());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_NE(dialog.report().state().page.find("(法规)&nbsp;&nbsp;做题总进度"), std::string::npos);
}

}  // namespace
}  // namespace tavlen::testing

/*
 * Exercises the notice popup as a pair: tip holds the open state and the countdown, while the view
 * shows them as a window with a web page, buttons and a timer. The tests call tip to show a text
 * and then look at the widgets, found by object name. Clicks on the view travel back to tip, whose
 * state changes at once, while the window is given time to disappear.
 */
#include "app/notices/notice_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/browser/web_page_browser.h"
#include "online/notices/startup_notice.h"
#include "support/program_folder.h"

namespace tavlen::app {
namespace {

class NoticeWindowTest : public ::testing::Test {
  protected:
    template <typename T>
    T* Control(const char* name) {
        T* c = view.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    std::string PageText() {
        auto v = view.page().Evaluate(QStringLiteral("document.body.innerText"));
        return v ? v->toString().toStdString() : "<no answer>";
    }

    testing::ProgramFolder folder;
    online::frmTip tip;
    // Declared last, so it is built after tip and folder, which it takes, and destroyed before
    // them.
    FrmTipView view{tip, QString::fromStdString(folder.appPath())};
};

TEST_F(NoticeWindowTest, ANoticeShowsCountsDownAndCloses) {
    EXPECT_FALSE(view.isVisible());
    tip.ShowTip(online::NoticePopupText("2012-08-15", "<i>考前冲刺</i>"));
    ASSERT_TRUE(view.isVisible());
    EXPECT_EQ(view.windowTitle().toStdString(), "最新公告");
    const std::string text = PageText();
    // innerText still holds the i tags, so the title was written as text; taken as markup, only
    // 考前冲刺 would be left.
    EXPECT_NE(text.find("公告标题：<i>考前冲刺</i>"), std::string::npos) << text;
    EXPECT_TRUE(Control<QTimer>("Timer2")->isActive());

    // Calling the tick directly spares the test real seconds; the count goes up, so four calls
    // give 计时：4秒.
    for (int i = 0; i < 4; ++i) tip.Timer2_Timer();
    EXPECT_EQ(Control<QLabel>("Label1")->text().toStdString(), "在10秒后窗口自动关闭,计时：4秒");

    QTest::mouseClick(Control<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(tip.state().open);
    EXPECT_FALSE(Control<QTimer>("Timer2")->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.isVisible(); }, 3000));
}

TEST_F(NoticeWindowTest, ViewingTheNoticesAsksTheMainWindow) {
    int opened = 0;
    tip.SetOpenNoticeTab([&] { ++opened; });
    // A plain text will do here, since only the button's callback is tested.
    tip.ShowTip("n");
    QTest::mouseClick(Control<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.isVisible(); }, 3000));
}

TEST_F(NoticeWindowTest, AProgressTextHidesTheNoticeControls) {
    tip.ShowTipHtml("正在加载(第一章)数据，请稍等！");
    ASSERT_TRUE(view.isVisible());
    EXPECT_EQ(view.windowTitle().toStdString(), "Tavlen提示");
    EXPECT_FALSE(Control<QPushButton>("Command1")->isVisible());
    EXPECT_FALSE(Control<QLabel>("Label1")->isVisible());
    EXPECT_FALSE(Control<QTimer>("Timer2")->isActive());
    EXPECT_NE(PageText().find("正在加载(第一章)数据"), std::string::npos);
}

}  // namespace
}  // namespace tavlen::app

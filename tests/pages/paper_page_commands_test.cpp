#include "pages/paper_page_commands.h"

#include "pages/host/hyper_app.h"
#include "papers/papers_fixture.h"
#include "support/browser/headless_browser.h"

namespace tavlen::testing {
namespace {

// Counts requests instead of opening windows, so a test can tell that a command got as far as its
// window call.
class NoWindows : public papers::PaperCommandWindows {
  public:
    int resumes = 0;
    int panels = 0;
    void ShowRightWrongPanel() override { ++panels; }
    void RequestResume() override { ++resumes; }
};

class PaperPageCommandsTest : public PapersTest {
  protected:
    PaperPageCommandsTest() {
        EXPECT_TRUE(host.Init(page));
        host.AddObject("ct", ct);
        pages::BindPaperCommands(ct, commands);
    }
    // handIn is built from page, history and list, and commands from handIn and windows, so this
    // declaration order must stay.
    platform::browser::HeadlessBrowser page, history;
    RecordingRightWrongList list;
    papers::MainHandIn handIn{ctx, papers::KindPoints{}, {page, history, list}};
    NoWindows windows;
    papers::PaperCommands commands{ctx, handIn, windows};
    pages::HyperApp host{ctx.log};
    pages::Classhtml ct;
};

TEST_F(PaperPageCommandsTest, PageLinksReachTheirCommands) {
    EXPECT_TRUE(dbs.work
                    .Execute("INSERT INTO 最近试卷表 (首次做卷日期, 试卷名称, 正确率, 成绩) VALUES "
                             "('2024-01-01 00:00:00', '甲', '3', '9')")
                    .ok());
    page.SimulateNavigation("happ://ct.zjsj(1)");
    EXPECT_EQ(session.paperKey, "甲");
    // The resume point is read from 正确率, stored as the text '3', and not from 成绩, which holds '9'.
    EXPECT_EQ(session.resumeQuestion, 3);
    EXPECT_EQ(windows.resumes, 1);

    page.SimulateNavigation("happ://ct.zwmxdisp");
    EXPECT_EQ(windows.panels, 1);

    // Without a right/wrong table there is nothing to redo: the base paper stays current.
    page.SimulateNavigation("happ://ct.ctwzst");
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"没有未做的试题！"});
    EXPECT_EQ(session.paperKey, "甲");
}

}  // namespace
}  // namespace tavlen::testing

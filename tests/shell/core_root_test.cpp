// The core as the program builds it: every view and hook the core calls up through is set, and
// a window part left out is named by the check, never skipped in silence.
#include <functional>
#include <string>

#include "pages/pages_fixture.h"

namespace tavlen::testing {
namespace {

using CoreRootTest = PagesTest;

// CheckWired only says that nothing is missing; the comparisons by address show that each view is
// the intended object.
TEST_F(CoreRootTest, EveryViewAndHookIsSet) {
    ASSERT_TRUE(root.CheckWired().ok()) << root.CheckWired().error();
    const papers::TestViews& v = ctx.views;
    EXPECT_EQ(v.question, &mainPage);
    EXPECT_EQ(v.track, &capture);
    EXPECT_EQ(v.handIn, root.handIn());
    EXPECT_EQ(v.examWindows, &views);
    EXPECT_EQ(v.paperTree, &views);
    EXPECT_EQ(v.uploader, &root.uploader());
    EXPECT_EQ(host.browser(), &brw2);
    EXPECT_EQ(&txta.host(), &host);
    EXPECT_TRUE(ct.IsBound("geta"));
    EXPECT_TRUE(ct.IsBound("ct2"));
    EXPECT_TRUE(txta.IsBound("Getjd"));
}

TEST_F(CoreRootTest, AWindowPartLeftOutIsNamed) {
    // A full set of windows, copied anew for each case so that one part at a time is missing.
    const shell::CoreWindows all{.examWindows = &views,
                                 .paperTree = &views,
                                 .rightWrongList = &rightWrongList,
                                 .activeWindow = [] { return pages::ActiveWindow::Main; }};
    const struct {
        // The whole error text is compared, so no other part may be named. The right/wrong list
        // serves two: without it the hand-in is missing as well.
        std::string named;
        std::function<void(shell::CoreWindows&)> leaveOut;
    } cases[] = {
        {"exam windows", [](shell::CoreWindows& w) { w.examWindows = nullptr; }},
        {"paper tree", [](shell::CoreWindows& w) { w.paperTree = nullptr; }},
        {"hand-in, right/wrong list", [](shell::CoreWindows& w) { w.rightWrongList = nullptr; }},
        {"active window", [](shell::CoreWindows& w) { w.activeWindow = nullptr; }},
    };
    for (const auto& c : cases) {
        shell::CoreWindows windows = all;
        c.leaveOut(windows);
        // A later call replaces the windows of the earlier one, which lets one root run through
        // all the cases.
        root.AttachWindows(windows);
        const Status wired = root.CheckWired();
        ASSERT_FALSE(wired.ok()) << c.named;
        EXPECT_EQ(wired.error(), "not wired: " + c.named);
    }
    // With the full set back the check passes again, so a failed check leaves nothing behind.
    root.AttachWindows(all);
    EXPECT_TRUE(root.CheckWired().ok());
}

}  // namespace
}  // namespace tavlen::testing

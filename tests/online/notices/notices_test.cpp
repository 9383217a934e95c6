#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/settings/ini_file.h"
#include "common/util/date_time_text.h"
#include "online/notices/frm_tip.h"
#include "online/notices/notice_tab.h"
#include "online/notices/startup_notice.h"
#include "online/notices/unescape_text.h"
#include "support/browser/headless_browser.h"
#include "support/fake_ui.h"
#include "support/program_folder.h"
#include "support/standin.h"

namespace tavlen::online {
namespace {

using testing::FakeClock;
using testing::ProgramFolder;
using testing::StandinServer;

constexpr const char* kCategory = "执业药师资格";

TEST(UnescapeText, DecodesCompleteEscapesOnly) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"%u4E2D%41", "中A"}, {"100%", "100%"},      {"%zz", "%zz"},
        {"a%u12", "a%u12"},                           // too short for %u, and "u1" is no hex pair
        {"%u004", "%u004"},                           // four characters after "%": no %u escape
        {"%41", "A"},                                 // two characters after "%" suffice
        {"%4", "%4"},         {"%uD83D%uDE00", "😀"},  // a surrogate pair is one character
        {"%u4e2d", "中"},     {"%U4E2D", "%U4E2D"},   // only a small "u" begins the long form
        {"%%41", "%A"},       {"中%20文", "中 文"},  {"", ""},
    };
    // What is no complete escape is copied as it stands, and decoding goes on right after it: in
    // %%41 the first % stays and %41 becomes A.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(online::UnescapeText(c.in), c.out);
    }
}

TEST(frmTip, ANoticeClosesItselfAfterTenSecondsCountedFromEachOpening) {
    frmTip tip;
    tip.ShowTip("one");
    EXPECT_TRUE(tip.state().open);
    EXPECT_EQ(tip.state().caption, "最新公告");
    EXPECT_TRUE(tip.state().command1Visible);
    // The window has no clock of its own. It counts calls of Timer2_Timer, so four calls read as
    // four seconds.
    for (int i = 0; i < 4; ++i) tip.Timer2_Timer();
    EXPECT_EQ(tip.state().label1, "在10秒后窗口自动关闭,计时：4秒");
    tip.cmdOK_Click();
    EXPECT_FALSE(tip.state().open);

    tip.ShowTip("two");
    EXPECT_EQ(tip.state().html, "two");
    // The first opening had already used four ticks. If the count carried over, the window would
    // close at the sixth of these nine; it closes at the tenth because ShowTip starts again from
    // zero.
    for (int i = 0; i < 9; ++i) tip.Timer2_Timer();
    EXPECT_TRUE(tip.state().open);
    tip.Timer2_Timer();
    EXPECT_FALSE(tip.state().open);
}

TEST(frmTip, ProgressTextsReplaceANoticeAndStopItsCountdown) {
    frmTip tip;
    tip.ShowTip("notice");
    // ShowTip is ignored while the window is open, whereas ShowTipHtml replaces the text of an
    // open window.
    tip.ShowTip("dropped while open");
    EXPECT_EQ(tip.state().html, "notice");
    tip.ShowTipHtml("progress 1");
    EXPECT_EQ(tip.state().html, "progress 1");
    EXPECT_EQ(tip.state().caption, "Tavlen提示");
    EXPECT_FALSE(tip.state().command1Visible);
    EXPECT_FALSE(tip.state().label1Visible);
    // Twenty ticks are twice the countdown, so a countdown still running from the notice would
    // have closed the window.
    for (int i = 0; i < 20; ++i) tip.Timer2_Timer();
    EXPECT_TRUE(tip.state().open);
    const int revision = tip.state().htmlRevision;
    tip.ShowTipHtml("progress 2");
    EXPECT_GT(tip.state().htmlRevision, revision);
    // Closing first makes ShowTipPlain open the window afresh, which must not start a countdown
    // either.
    tip.Unload();
    tip.ShowTipPlain("plain");
    EXPECT_TRUE(tip.state().open);
    EXPECT_FALSE(tip.state().countdownOn);
    EXPECT_FALSE(tip.state().command1Visible);
}

TEST(frmTip, ViewingTheNoticesOpensTheTabAndCloses) {
    frmTip tip;
    int opened = 0;
    tip.SetOpenNoticeTab([&] { ++opened; });
    tip.ShowTip("n");
    tip.Command1_Click();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(tip.state().open);
}

TEST(NoticePopupText, EscapesTheServersTexts) {
    // The date goes in as the server wrote it; 2012-8-10 is not padded.
    EXPECT_EQ(NoticePopupText("2012-8-10", "标题"),
              "Tavlen系统最新公告<br>\r\n\r\n\r\n<br>发布日期：2012-8-10\r\n\r\n<br>公告标题："
              "标题\r\n\r\n<br><br>详情请查看 [在线公告]");
    const std::string text = NoticePopupText("<b>", "<img src=x onerror=alert(1)>");
    // The server's markup must turn up escaped, not merely be dropped, hence the second check.
    EXPECT_EQ(text.find("<img"), std::string::npos);
    EXPECT_NE(text.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
}

// The same setting is read in three ways. The popup appears for any value that does not round to
// zero, so 0.4 counts as 0 and 0.6 as 1, and text that is no number counts as 0. The box is ticked
// just for 1, so 2 and -1 pop up with the box clear. An empty value gives no popup, yet ticks the
// box on the tab.
TEST(Dispgg, ReadingsOfTheValue) {
    struct Case {
        const char* value;
        bool pops;
        bool tickedAfterPopup;
        bool tickedOnTab;
    } cases[] = {
        {"0", false, false, false},   {"", false, false, true},  {"1", true, true, true},
        {"2", true, false, false},    {" 1", true, true, true},  {"abc", false, false, false},
        {"0.4", false, false, false}, {"0.6", true, true, true}, {"-1", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DispggValue(c.value) != 0, c.pops);
        EXPECT_EQ(NoticeBoxTickedAfterPopup(c.value), c.tickedAfterPopup);
        EXPECT_EQ(NoticeBoxTickedOnTab(c.value), c.tickedOnTab);
    }
}

class StartupNoticeTest : public ::testing::Test {
  protected:
    // The base is the fake clock's starting time, the same moment that start keeps for
    // TickThrough.
    StartupNoticeTest() : popup(http, clock, tip, folder.iniPath()) {
        http.SetTotalTimeout(std::chrono::milliseconds(1500));
        popup.SetNoticeTimeBase(common::Now(clock));
    }
    NoticeSource source() const { return {server.scriptBaseUrl(), kCategory}; }
    void SetIni(const std::string& key, const std::string& value) {
        ASSERT_TRUE(common::IniWrite(folder.iniPath(), "xhqset", key, value).ok());
    }
    std::string Ini(const std::string& key) const {
        return common::IniRead(folder.iniPath(), "xhqset", key);
    }
    // Ticks once a second from `from` to `to` whole seconds after the base.
    void TickThrough(int from, int to) {
        for (int s = from; s <= to; ++s) {
            // Sets the time from the base instead of advancing it, so a test can repeat a second
            // or leave one out.
            clock.now = base() + std::chrono::seconds(s);
            Tick(popup);
        }
    }
    // One tick; a request it sent is awaited by further ticks, as the window's timer does.
    void Tick(StartupNoticePopup& p) {
        p.Timer2_Timer(source());
        // Waits at least ten seconds of real time, well beyond the 1.5 second request limit, while
        // the fake clock stands still. A request that stalls therefore ends before this loop gives
        // up.
        for (int i = 0; i < 2000 && p.pending(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            p.Timer2_Timer(source());
        }
        EXPECT_FALSE(p.pending());
    }
    std::chrono::system_clock::time_point base() const { return start; }

    ProgramFolder folder;
    StandinServer server;
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
    FakeClock clock;
    // Copied when the fixture is built, before a test moves the clock; it must stay declared after
    // clock.
    std::chrono::system_clock::time_point start = clock.now;
    frmTip tip;
    StartupNoticePopup popup;
};

TEST_F(StartupNoticeTest, TheLatestNoticePopsUpOnceAtFortyFiveSeconds) {
    // A failed ASSERT inside SetIni leaves just that helper; this wrapper makes it end the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(SetIni("dispgg", "1"));
    // Emptied first, so that the date found later must have been written by the popup.
    ASSERT_NO_FATAL_FAILURE(SetIni("tstime", ""));
    TickThrough(0, 44);
    EXPECT_FALSE(tip.state().open);
    TickThrough(45, 45);
    ASSERT_TRUE(tip.state().open);
    EXPECT_EQ(tip.state().html, NoticePopupText("2012-08-15", "考前冲刺押题试卷已更新"));
    EXPECT_EQ(Ini("tstime"), "2012-08-15");

    // Closed, it does not come back the same run, not even on a second tick in second 45.
    tip.cmdOK_Click();
    TickThrough(45, 120);
    EXPECT_FALSE(tip.state().open);
}

TEST_F(StartupNoticeTest, ALateTickLosesThePopupForThatRun) {
    ASSERT_NO_FATAL_FAILURE(SetIni("dispgg", "1"));
    TickThrough(0, 44);
    // Second 45 gets no tick. The popup looks for exactly that second and does not catch up at 46.
    TickThrough(46, 50);
    EXPECT_FALSE(tip.state().open);
}

TEST_F(StartupNoticeTest, TheSettingDecides) {
    for (const char* value : {"0", "", "abc"}) {
        SCOPED_TRACE(value);
        ASSERT_NO_FATAL_FAILURE(SetIni("dispgg", value));
        // The clock keeps running through the loop, so each value gets a new popup with its base
        // at the current time, and a jump of 45 seconds lands on the deciding second. No earlier
        // ticks are needed.
        StartupNoticePopup p(http, clock, tip, folder.iniPath());
        p.SetNoticeTimeBase(common::Now(clock));
        clock.Advance(45'000);
        Tick(p);
        EXPECT_FALSE(tip.state().open);
    }
    // A value of 2 still pops up, although the box would not be ticked for it.
    ASSERT_NO_FATAL_FAILURE(SetIni("dispgg", "2"));
    StartupNoticePopup p(http, clock, tip, folder.iniPath());
    p.SetNoticeTimeBase(common::Now(clock));
    clock.Advance(45'000);
    Tick(p);
    EXPECT_TRUE(tip.state().open);
}

TEST_F(StartupNoticeTest, AFailingServerShowsNothingAndWritesNothing) {
    using F = StandinServer::Failure;
    struct Case {
        F failure;
        int value;
    } cases[] = {{F::Error, 0}, {F::Malformed, 0}, {F::Stall, 3}, {F::Refuse, 0}};
    ASSERT_NO_FATAL_FAILURE(SetIni("dispgg", "1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failure));
        // A marker value shows that a failed request leaves the stored date alone, neither
        // replaced nor emptied.
        ASSERT_NO_FATAL_FAILURE(SetIni("tstime", "before"));
        ASSERT_TRUE(server.SetFailure("lmnet/infotoweb_ksxxa.asp", c.failure, c.value).ok());
        StartupNoticePopup p(http, clock, tip, folder.iniPath());
        p.SetNoticeTimeBase(common::Now(clock));
        clock.Advance(45'000);
        Tick(p);
        EXPECT_FALSE(tip.state().open);
        EXPECT_EQ(Ini("tstime"), "before");
    }
}

TEST_F(StartupNoticeTest, TheNoticeIsAskedBesideTheTicksAndShownByALaterOne) {
    SetIni("dispgg", "1");
    ASSERT_TRUE(
        server.SetFailure("lmnet/infotoweb_ksxxa.asp", StandinServer::Failure::Delay, 300).ok());
    clock.now = base() + std::chrono::seconds(45);
    // Real time is measured here. The server holds its reply back, so a tick that waited for it
    // would exceed the 100 ms bound.
    const auto before = std::chrono::steady_clock::now();
    popup.Timer2_Timer(source());
    popup.Timer2_Timer(source());  // under way: only looks
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100));
    EXPECT_TRUE(popup.pending());
    EXPECT_FALSE(tip.state().open);
    Tick(popup);
    EXPECT_TRUE(tip.state().open);
}

TEST_F(StartupNoticeTest, AHostileTitleIsShownAsText) {
    ASSERT_NO_FATAL_FAILURE(SetIni("dispgg", "1"));
    // Dated 2030, this row is later than the 2012-08-15 notice and becomes the latest, the one the
    // popup picks.
    ASSERT_TRUE(server
                    .Insert("notices", {{"ksmc", kCategory},
                                        {"rq", "2030-01-01"},
                                        {"title", "<script>alert(1)</script>"},
                                        {"body", ""}})
                    .ok());
    TickThrough(45, 45);
    ASSERT_TRUE(tip.state().open);
    EXPECT_EQ(tip.state().html.find("<script>"), std::string::npos);
    EXPECT_NE(tip.state().html.find("&lt;script&gt;"), std::string::npos);
}

TEST(NoticeTab, OpensTheServersNoticePageForTheCard) {
    ProgramFolder folder;
    StandinServer server;
    platform::browser::HeadlessBrowser webBrowser7;
    FakeClock clock;
    CacheBuster buster(clock, 7);
    const NoticeSource source{server.scriptBaseUrl(), kCategory};
    const NoticeCard card{"demo01", "p&w=d"};
    OpenNoticePage(webBrowser7, folder.appPath(), source, card, buster);
    EXPECT_EQ(webBrowser7.pagesWritten(), 1);
    const std::string& url = webBrowser7.url();
    // The category is sent as percent-encoded GBK, two bytes for each of its six characters, not
    // as UTF-8. The & and = in the password are escaped so that they do not split the query, and
    // whatever follows rnd= is left open.
    EXPECT_EQ(url.rfind(server.scriptBaseUrl() +
                            "lmnet/ksxx.asp?ksmc=%D6%B4%D2%B5%D2%A9%CA%A6%D7%CA%B8%F1"
                            "&id=demo01&pwd=p%26w%3Dd&rnd=",
                        0),
              0u)
        << url;
    EXPECT_NE(NoticeWaitingPage(folder.appPath()).find("正在加载最新在线公告信息......"),
              std::string::npos);
}

TEST(NoticeTab, TheCheckBoxWritesTheSetting) {
    ProgramFolder folder;
    // A click stores 0 or 1, so another value such as 2 is lost once the box is used.
    ASSERT_TRUE(chkLoadTipsAtStartup_Click(folder.iniPath(), false).ok());
    EXPECT_EQ(common::IniRead(folder.iniPath(), "xhqset", "dispgg"), "0");
    ASSERT_TRUE(chkLoadTipsAtStartup_Click(folder.iniPath(), true).ok());
    EXPECT_EQ(common::IniRead(folder.iniPath(), "xhqset", "dispgg"), "1");
}

}  // namespace
}  // namespace tavlen::online

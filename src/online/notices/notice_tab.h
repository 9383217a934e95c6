#pragma once
// The notice tab 在线公告: its browser (WebBrowser7) shows the server's notice page, and its
// check box (chkLoadTipsAtStartup) sets whether the latest notice pops up after start.
#include <string>

#include "online/notices/startup_notice.h"
#include "online/server_script/server_script_request.h"
#include "platform/browser/page_browser.h"
#include "platform/result.h"

namespace tavlen::online {

// The signed-in card the notice page is asked for.
struct NoticeCard {
    std::string cardNumber;       // CardNumber
    std::string encodedPassword;  // EncodedPassword
};

// The notice page's URL; every value percent-encoded. It carries the password: never log it.
std::string NoticePageUrl(const NoticeSource& source, const NoticeCard& card,
                          const std::string& randomText);

// The page shown while the notice page loads.
std::string NoticeWaitingPage(const std::string& appPath);

// "返回首页" (frmMain.PushButton1_Click): the waiting page, then the server's notice page.
// The browser refuses every page command of the server's page.
void OpenNoticePage(platform::browser::PageBrowser& webBrowser7, const std::string& appPath,
                    const NoticeSource& source, const NoticeCard& card, CacheBuster& buster);

// frmMain.chkLoadTipsAtStartup_Click: dispgg = "1" when ticked, else "0". Called for clicks of
// the user only, never when the program sets the box.
Status chkLoadTipsAtStartup_Click(const std::string& iniPath, bool ticked);

// Whether "查看在线公告" ticks the box: the value of dispgg is 1.
bool NoticeBoxTickedAfterPopup(const std::string& dispgg);
// Whether choosing the tab ticks the box: the value is 1 or the key is empty.
bool NoticeBoxTickedOnTab(const std::string& dispgg);

}  // namespace tavlen::online

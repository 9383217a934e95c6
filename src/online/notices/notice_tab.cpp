/*
 * Builds the notice tab's addresses and waiting page and handles its check box. Opening the tab's
 * page writes a local page first and then navigates to the server; the box is stored as dispgg in
 * the INI file and read back under two slightly different rules.
 */
#include "online/notices/notice_tab.h"

#include "common/settings/ini_file.h"
#include "platform/text/html_escape.h"

namespace tavlen::online {

std::string NoticePageUrl(const NoticeSource& source, const NoticeCard& card,
                          const std::string& randomText) {
    return ServerScriptRequest("ksxx.asp", {{"ksmc", source.examCategory},
                                            {"id", card.cardNumber},
                                            {"pwd", card.encodedPassword},
                                            {"rnd", randomText}})
        .Url(source.serverBaseUrl);
}

std::string NoticeWaitingPage(const std::string& appPath) {
    return "<body background=" +
           platform::text::QuoteAttr(
               platform::text::LocalAddress(appPath + "/help/imghelp/bg_03.gif")) +
           "><center><b><font color=white><br><br>正在加载最新在线公告信息......</font><b>"
           "</center></body>";
}

void OpenNoticePage(platform::browser::PageBrowser& webBrowser7, const std::string& appPath,
                    const NoticeSource& source, const NoticeCard& card, CacheBuster& buster) {
    // Written before navigating, so the user sees the loading text until the server's page
    // replaces it.
    webBrowser7.WritePage(NoticeWaitingPage(appPath));
    webBrowser7.Navigate(NoticePageUrl(source, card, buster.RandomText()));
}

Status chkLoadTipsAtStartup_Click(const std::string& iniPath, bool ticked) {
    return common::IniWrite(iniPath, "xhqset", "dispgg", ticked ? "1" : "0");
}

// An empty value reads as 0 and leaves the box unticked here.
bool NoticeBoxTickedAfterPopup(const std::string& dispgg) {
    return DispggValue(dispgg) == 1;
}

bool NoticeBoxTickedOnTab(const std::string& dispgg) {
    // Empty needs its own test because its numeric value is 0. A value such as "2" leaves the box
    // unticked under both rules.
    return dispgg.empty() || DispggValue(dispgg) == 1;
}

}  // namespace tavlen::online

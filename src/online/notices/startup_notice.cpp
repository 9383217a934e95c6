/*
 * Fetches the latest notice without blocking the window, driven by a repeated timer tick. One tick
 * starts the request and later ticks poll it through TakeReply, which hands the notice to the tip
 * window and records its date. The pointer request_ tells the two phases apart.
 */
#include "online/notices/startup_notice.h"

#include <cmath>

#include "common/settings/ini_file.h"
#include "common/util/numeric_value.h"
#include "online/server_script/server_script_request.h"
#include "platform/text/gbk.h"
#include "platform/text/html_escape.h"

namespace tavlen::online {

int DispggValue(const std::string& value) {
    // In the default rounding mode halves go to the even number: 0.5 gives 0, so no popup, and 1.5
    // gives 2.
    return ClampToWhole<int>(std::nearbyint(common::NumericValue(value)));
}

std::string NoticePopupText(const std::string& date, const std::string& title) {
    return "Tavlen系统最新公告<br>\r\n\r\n\r\n<br>发布日期：" + platform::text::HtmlEscape(date) +
           "\r\n\r\n<br>公告标题：" + platform::text::HtmlEscape(title) +
           "\r\n\r\n<br><br>详情请查看 [在线公告]";
}

void StartupNoticePopup::Timer2_Timer(const NoticeSource& source) {
    // Checked before fired_, which is already true while the reply is awaited.
    if (request_) {
        TakeReply();
        return;
    }
    if (fired_ || !base_) return;
    if (common::SecondsBetween(*base_, common::Now(clock_)) != kDelaySeconds) return;
    // Set before dispgg is read, so a popup switched off at this moment is not tried again later.
    fired_ = true;
    if (DispggValue(common::IniRead(iniPath_, "xhqset", "dispgg")) == 0) return;

    CacheBuster buster(clock_);
    const ServerScriptRequest request("infotoweb_ksxxa.asp",
                                      {{"ksmc", source.examCategory}, {"rnd", buster.TimeText()}});
    request_ = std::make_unique<platform::net::AsyncGet>(http_.options());
    request_->Start(request.Url(source.serverBaseUrl));
}

void StartupNoticePopup::TakeReply() {
    auto response = request_->Poll();
    if (!response) return;
    // Ends the pending state before the reply is judged, so a failed one is not polled again.
    request_.reset();
    if (!*response) return;
    const auto reply = ServerTextReply::FromText(platform::text::GbkToUtf8((*response)->body));
    if (reply.IsError()) return;
    // A reply without the date/title separator is not a notice (a server error page).
    if (reply.size() < 2) return;
    tip_.ShowTip(NoticePopupText(reply.Field(0), reply.Field(1)));
    // The popup is shown; a tstime that cannot be written only loses the record of it.
    (void)common::IniWrite(iniPath_, "xhqset", "tstime", reply.Field(0));
}

}  // namespace tavlen::online

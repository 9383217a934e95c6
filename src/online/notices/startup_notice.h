#pragma once
// The latest notice, popped up once after the main window opens (frmMain.Timer2), and the
// readings of the INI key dispgg that decide it.
#include <memory>
#include <optional>
#include <string>

#include "common/util/date_time_text.h"
#include "online/notices/frm_tip.h"
#include "platform/net/http_client.h"
#include "platform/ui/clock.h"

namespace tavlen::online {

// The server and category the notice scripts are asked about.
struct NoticeSource {
    std::string serverBaseUrl;  // ServerBaseUrl, ending in "/"
    std::string examCategory;   // ExamCategory
};

// The numeric value of dispgg as a whole number (0 for "" and a text without a number).
int DispggValue(const std::string& value);

// The popup text of a notice; the server's date and title are escaped as page text.
std::string NoticePopupText(const std::string& date, const std::string& title);

class StartupNoticePopup {
  public:
    // The popup fires at this many whole seconds after the base.
    static constexpr int kDelaySeconds = 45;

    // iniPath: xhqset.ini (dispgg is read, tstime written).
    StartupNoticePopup(const platform::net::HttpClient& http, const platform::ui::Clock& clock,
                       frmTip& tip, std::string iniPath)
        : http_(http), clock_(clock), tip_(tip), iniPath_(std::move(iniPath)) {}

    // NoticeTimeBase: set when the main window loads.
    void SetNoticeTimeBase(common::LocalTime base) { base_ = base; }

    // One tick (every second). Acts only on the tick 45 whole seconds after the base, once:
    // the notice is asked for beside the window, and a later tick shows the reply (ticks
    // while the request is under way only look at it). A failed request, an "error" reply or
    // an INI that cannot be written is ignored: the popup is a courtesy and nothing else
    // depends on it.
    void Timer2_Timer(const NoticeSource& source);

    bool fired() const { return fired_; }
    // The notice's request is under way.
    bool pending() const { return request_ != nullptr; }

  private:
    void TakeReply();

    const platform::net::HttpClient& http_;
    const platform::ui::Clock& clock_;
    frmTip& tip_;
    std::string iniPath_;
    std::optional<common::LocalTime> base_;
    bool fired_ = false;
    std::unique_ptr<platform::net::AsyncGet> request_;
};

}  // namespace tavlen::online

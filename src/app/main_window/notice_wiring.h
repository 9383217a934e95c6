#pragma once
// The notices of the main window: the latest notice popped up once after the load (frmTip over
// Timer2), the notice tab's browser WebBrowser7 with "返回首页", and the check box
// chkLoadTipsAtStartup that decides the popup.
#include <memory>
#include <string>

#include "app/ui/tick_timer.h"
#include "online/notices/startup_notice.h"
#include "online/server_script/server_script_request.h"
#include "online/session/server_session.h"
#include "shell/core_root.h"
#include "shell/main_window/main_window_controller.h"

namespace tavlen::app {

class FrmMainView;
class FrmTipView;
class WebPageBrowser;

inline constexpr const char* kNoticeSettingNotSaved =
    "公告提示设置未能保存到xhqset.ini！请检查程序文件夹是否可写。";

struct NoticeWiringParts {
    shell::CoreRoot& core;
    shell::FrmMain& frm;
    shell::MainWindowState& state;
    FrmMainView& view;
    online::NoticeSource source;
    const online::ServerSession& server;  // EncodedPassword
};

class NoticeWiring {
  public:
    explicit NoticeWiring(NoticeWiringParts parts);
    ~NoticeWiring();
    NoticeWiring(const NoticeWiring&) = delete;
    NoticeWiring& operator=(const NoticeWiring&) = delete;

    // At the main window's load: the popup's time base is the load's, and Timer2 starts.
    void Load();
    // The notice page in WebBrowser7: the waiting page, then the server's page, whose page
    // commands are refused.
    void OpenNoticePage();
    // Unloads the popup when it is shown.
    void UnloadPopup();
    // At the main window's unload: Timer2 stops and the popup goes.
    void Stop();

    TickTimer& timer2() { return timer2_; }
    FrmTipView& tipView() { return *tipView_; }
    WebPageBrowser& noticeBrowser() { return *webBrowser7_; }

  private:
    void ChkLoadTipsAtStartupClicked(bool ticked);
    void OpenNoticeTabFromPopup();

    NoticeWiringParts p_;
    online::CacheBuster buster_;
    std::unique_ptr<FrmTipView> tipView_;
    std::unique_ptr<WebPageBrowser> webBrowser7_;
    TickTimer timer2_;
};

}  // namespace tavlen::app

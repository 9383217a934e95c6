#pragma once
// The main window's online services: the notices, the account and study-time buttons of the tab
// 学习记录, question feedback and the predicted-paper download with ProgressBar1. The assembly
// owns one and hands the calls of its controllers on to it.
#include <memory>
#include <string>

#include "app/main_window/notice_wiring.h"
#include "app/ui/progress_bar_progress.h"
#include "common/settings/edition_profile.h"
#include "online/predicted/predicted_download.h"
#include "platform/net/http_client.h"
#include "platform/ui/event_pump.h"
#include "shell/paper_tree/server_predicted_papers.h"

namespace tavlen::app {

struct OnlineWiringParts {
    shell::CoreRoot& core;
    const common::EditionProfile& edition;
    const platform::net::HttpClient& http;
    platform::ui::EventPump& pump;
    const online::ServerSession& server;  // EncodedPassword
    std::string serverBaseUrl;            // ServerBaseUrl, as the login found it
    shell::FrmMain& frm;
    shell::MainWindowState& state;
    FrmMainView& view;
    shell::ServerPredictedPapers& predicted;
};

class OnlineWiring {
  public:
    explicit OnlineWiring(OnlineWiringParts parts);
    ~OnlineWiring();
    OnlineWiring(const OnlineWiring&) = delete;
    OnlineWiring& operator=(const OnlineWiring&) = delete;

    NoticeWiring& notices() { return notices_; }
    // frmMailFK of question n of the running paper, modal over the main window.
    void OpenFeedback(int n);

  private:
    // The account and study-time buttons of the tab 学习记录 open their server pages.
    void ConnectAccountButtons();

    OnlineWiringParts p_;
    NoticeWiring notices_;
    ProgressBarProgress progress_;
    online::PredictedDownload download_;
};

}  // namespace tavlen::app

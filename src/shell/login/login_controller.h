#pragma once
// frmLogin: the start-up window's controller. It attaches the skin, refuses a second copy,
// looks for a ready server (the readiness tick, Timer2), restores the saved login and runs the
// formal login, which opens the main window. The Qt view forwards the
// window's events here and draws LoginView.
#include <cstdint>
#include <string>

#include "common/codec/jmjm.h"
#include "common/remote_sql/class_sql.h"
#include "common/settings/edition_profile.h"
#include "online/session/server_session.h"
#include "papers/test_session.h"
#include "platform/instance/instance_lock.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/protect/secret_protect.h"
#include "platform/skin/skin.h"
#include "platform/ui/app_control.h"
#include "platform/ui/clock.h"
#include "platform/ui/prompt.h"
#include "shell/login/login_log_controller.h"
#include "shell/login/reachability_request.h"
#include "shell/login/update_check_hook.h"
#include "shell/main_window_launcher.h"

namespace tavlen::shell {

inline constexpr int kLoginHeight = 3850;      // twips, without the hint
inline constexpr int kLoginHintHeight = 5295;  // twips, with the hint
inline constexpr int kBackupFromSecond = 15;
inline constexpr const char* kAlreadyRunningMessage = "Tavlen系统软件进程已经打开!";
inline constexpr int kGiveUpAfterSecond = 60;  // gives up once more seconds than this passed

// What the window shows.
struct LoginView {
    std::string caption;
    std::string txtkh;        // study-card number
    std::string txtPassword;  // shown masked
    bool Check1 = false;      // "保存密码"
    bool Checkzt = false;     // "自动登录"
    bool XPbutton1Enabled = false;
    std::string Label1 = "正在尝试登录中,请稍等...";
    bool Timer2Enabled = false;
    bool hintShown = false;  // Frame2 with Text1 and Command1
    std::string hintText;
    int heightTwips = kLoginHeight;
    bool visible = true;  // hidden once signed in
    // Where the window wants the focus after the last event; the view applies and clears it.
    enum class Focus { None, Card, LoginButton } focus = Focus::None;
};

// The program's parts the login uses. All are owned by the composition root.
struct LoginParts {
    std::string appPath;  // the program folder
    std::string iniPath;  // xhqset.ini
    const common::EditionProfile& edition;
    std::string windowsVersion;  // WindowsVersion (Modczxt.GetOSVersion)
    platform::ui::Prompt& prompt;
    platform::log::Log& log;  // the technical log: what went wrong, never a password
    platform::ui::AppControl& appControl;
    const platform::ui::Clock& clock;
    platform::skin::Skin& skin;
    platform::instance::InstanceLock& instanceLock;
    const platform::protect::SecretProtector& protector;
    const platform::net::HttpClient& http;
    common::classSql& serverSql;
    common::classSql& serverWorkSql;
    ReachabilityRequest& mainReachability;
    ReachabilityRequest& backupReachability;
    // The probes of the login script on each server, sent beside the window like the two
    // reachability requests.
    ReachabilityRequest& mainProbe;
    ReachabilityRequest& backupProbe;
    LoginLogWindow& logWindow;
    MainWindowLauncher& mainWindow;
    UpdateCheckHook& updateCheck;
    online::ServerSession& server;
    papers::TestSession& session;
};

class frmLogin {
  public:
    explicit frmLogin(LoginParts parts);

    const LoginView& view() const { return view_; }
    LoginView& view() { return view_; }
    const LoginLog& log() const { return log_; }
    // s: whole seconds since the main server's reachability request was sent.
    std::int64_t SecondsSinceCheck() const;
    // "OK" or "ERROR": the outcome class of the last card check.
    const std::string& LoginCheckResult() const { return loginCheckResult_; }

    void Form_Load();
    void Timer2_Timer();
    // Takes a probe reply that has arrived since the last tick, so that a ready server is
    // taken at once; the view calls it often while ProbeUnderWay().
    void PollProbe();
    bool ProbeUnderWay() const { return mainProbe_.underWay || backupProbe_.underWay; }
    void XPbutton1_Click();
    // A key pressed in txtkh or txtPassword (Enter logs in), or on the button or the window
    // itself (any key logs in).
    void KeyInCardOrPassword(int keyCode);
    void KeyOnButtonOrWindow();
    void XPbutton3_Click() { jcgx(); }
    void Command1_Click();
    void XPButton2_Click();
    void Form_Unload();

    // The boxes as the person typed them.
    void SetCardText(std::string text) { view_.txtkh = std::move(text); }
    void SetPasswordText(std::string text) { view_.txtPassword = std::move(text); }
    void SetCheck1(bool on) { view_.Check1 = on; }
    void SetCheckzt(bool on) { view_.Checkzt = on; }

  private:
    void CheckNetwork();
    void jcgx();
    void RestoreSavedLogin();
    // A server passed its probe: ready to log in (and logs in when Checkzt is ticked).
    void ServerReady(const std::string& label);
    void GiveUp();
    bool CheckLogin(const std::string& card, const std::string& encodedPassword);
    // A probe of the login script (modpublic.CheckLoginOnline) on one server, sent beside the
    // window; its reply is taken by a later tick.
    struct Probe {
        ReachabilityRequest& request;
        std::string readyLabel;  // Label1 once it passes
        std::string baseUrl;     // the server probed
        bool underWay = false;
    };
    void StartProbe(Probe& probe, const std::string& baseUrl);
    // True when the probe's reply has arrived and passed: the server is then ready.
    bool TakeProbe(Probe& probe);
    bool ProbePassed(const Result<std::string>& body, const std::string& expected);
    void CountSeconds(std::int64_t s);
    // Runs part of the readiness check; a run-time error ends the program.
    template <typename F>
    void Guarded(F step);
    void SaveLogin();
    void ShowCardMessage();
    void StopTimer2() { view_.Timer2Enabled = false; }

    LoginParts p_;
    common::jmjm codec_;
    LoginView view_;
    LoginLog log_;
    std::string loginCheckResult_ = "OK";
    bool checkUnanswered_ = false;  // the last card check got no reply from the server
    std::int64_t checkStartMs_ = 0;
    bool backupSent_ = false;
    Probe mainProbe_;
    Probe backupProbe_;
    bool checking_ = false;  // a formal login is under way
};

}  // namespace tavlen::shell

/*
 * Finds a ready server and carries a login through to the main window. Form_Load sends the main
 * server's request and restores the saved boxes; the ticks of Timer2_Timer then poll for replies,
 * bring in the backup server from second 15 and give up past 60. A reachability answer only starts
 * a probe; a passed probe leads through ServerReady to an enabled button or, with Checkzt set,
 * straight into XPbutton1_Click. Ticks and login share serverBaseUrl, serverReachable and
 * checking_, which keeps a second login or a tick's polling from running inside a login.
 */
#include "shell/login/login_controller.h"

#include <algorithm>
#include <exception>

#include "common/remote_sql/remote_statements.h"
#include "common/remote_sql/server_sql_setup.h"
#include "common/settings/ini_file.h"
#include "common/util/stale_saves.h"
#include "common/util/text_chars.h"
#include "online/server_script/server_script_request.h"
#include "platform/text/gbk.h"
#include "shell/login/modczxt.h"

namespace tavlen::shell {
namespace {

constexpr const char* kSection = "xhqset";
constexpr const char* kDefaultSkin = "dogmax.she";
constexpr const char* kHint =
    "提示：若您的操作系统是 Vista 或 Win7 或 win8 "
    "类型，请每次以鼠标右键点击桌面Tavlen系统图标，在右键菜单中选择“以管理员身份”的方式打开软件。";
constexpr const char* kGiveUpMessage =
    "登录提示：考试服务器连接失败，请稍后再试!\r\n\r\n点击确定将自动退出软件！";
// Used both when a ready server leaves the card check unanswered and when no server is ready yet.
constexpr const char* kServerNotReadyMessage =
    "登录提示：登录考试系统失败!考试服务器未就绪!\r\n\r\n请重新登录！";

std::string Trimmed(const std::string& text) {
    return std::string(common::textchars::TrimBlanks(text));
}

// Only A to Z change, so the bytes of a multi-byte UTF-8 character pass through: "AB12" becomes
// "ab12".
std::string AsciiLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    return text;
}

}  // namespace

// p_ is declared first and so initialised first; codec_ and the probes read p_, not the moved-from
// parts. Reordering these members in the class would break that. The probes hold references to
// requests that must outlive this object.
frmLogin::frmLogin(LoginParts parts)
    : p_(std::move(parts)),
      codec_(p_.edition.CodecShift),
      mainProbe_{p_.mainProbe, "登录提示：考试服务器已就绪，点击[登录]进入！", ""},
      backupProbe_{p_.backupProbe, "登录提示：备用考试服务器已就绪，点击[登录]进入！", ""} {}

// Integer division drops the part of a second: 14999 ms gives 14, so the backup server is not
// tried yet.
std::int64_t frmLogin::SecondsSinceCheck() const {
    return (p_.clock.MonotonicMs() - checkStartMs_) / 1000;
}

void frmLogin::Form_Load() {
    try {
        std::string skinz = common::IniRead(p_.iniPath, kSection, "skinz");
        if (skinz.empty()) skinz = kDefaultSkin;
        // A skin that cannot be attached leaves the plain look.
        if (Status s = p_.skin.SkinH_AttachEx(p_.appPath + "/skin/" + skinz, ""); !s) {
            p_.log.Write("skin", s.error());
        }

        std::string win7ts = common::IniRead(p_.iniPath, kSection, "win7ts");
        if (win7ts.empty()) win7ts = "0";

        // Only the copy that holds the lock goes on to remove stale saves and start the network
        // check; a second copy ends before either.
        if (!p_.instanceLock.TryAcquire()) {
            StopTimer2();
            p_.prompt.Message(kAlreadyRunningMessage);
            p_.appControl.EndProgram();
            return;
        }
        common::RemoveStaleSaves(p_.appPath, p_.log);

        CheckNetwork();
        RestoreSavedLogin();

        view_.hintShown = shell::ShowsAdministratorHint(p_.windowsVersion, win7ts);
        view_.hintText = view_.hintShown ? kHint : "";
        view_.heightTwips = view_.hintShown ? kLoginHintHeight : kLoginHeight;

        view_.caption = p_.edition.CaptionPrefix + p_.edition.CaptionSuffix;

        common::remote::ConfigureServerSql(p_.serverSql, p_.edition);
        common::remote::ConfigureServerWorkSql(p_.serverWorkSql, p_.edition);
    } catch (const std::exception& e) {
        p_.log.Write("login window load", e.what());
        p_.prompt.Message(std::string(e.what()) + "[login]");
    }
}

// The start time is taken just before the request goes out, since the 15 and 60 second limits
// count from it. Ticks return at once until Timer2Enabled is set here.
void frmLogin::CheckNetwork() {
    checkStartMs_ = p_.clock.MonotonicMs();
    p_.mainReachability.Start(online::MainReachabilityUrl(p_.edition.MainServerUrl));
    view_.Timer2Enabled = true;
}

void frmLogin::RestoreSavedLogin() {
    view_.txtkh = common::IniRead(p_.iniPath, kSection, "loginname");
    std::string stored = common::IniRead(p_.iniPath, kSection, "loginpass");
    std::string password;
    if (platform::protect::IsProtected(stored)) {
        // Under another user's key, or changed: nothing is restored.
        Result<std::string> opened = p_.protector.Unprotect(stored);
        if (!opened) p_.log.Write("saved password not restored", opened.error());
        password = opened.value_or("");
    } else if (!stored.empty()) {
        // The older form; the next login that saves the password rewrites it protected.
        password = common::jmjm::YwRevertCode(stored, p_.edition.CodecShift);
    }
    view_.txtPassword = password;
    // The box follows what was restored. After a password that could not be opened it is clear,
    // and a login with it still clear overwrites the stored value with an empty one.
    view_.Check1 = !password.empty();
    view_.Checkzt = common::IniRead(p_.iniPath, kSection, "loginzt") == "1";
}

template <typename F>
void frmLogin::Guarded(F step) {
    try {
        step();
    } catch (const std::exception& e) {
        // Stopped before the message, so that a tick arriving while the message is open returns at
        // once instead of failing again.
        StopTimer2();
        p_.log.Write("readiness tick", e.what());
        p_.prompt.Message(std::string("登录提示：服务器连接失败，检查网络或稍后登录再试!\r\n") +
                          e.what());
        p_.appControl.EndProgram();
    }
}

void frmLogin::Timer2_Timer() {
    if (!view_.Timer2Enabled) return;
    Guarded([this] {
        const std::int64_t s = SecondsSinceCheck();
        // A login by the keys waits on the server: the tick only counts the seconds.
        if (checking_) {
            CountSeconds(s);
            return;
        }
        // By seconds: at 14 only the main server is polled; from 15 the backup request is sent,
        // once, and both are polled; 60 still waits and 61 gives up.
        if (s >= kBackupFromSecond && !p_.server.serverReachable) {
            // Set again on each such tick. It does not settle the final server, because TakeProbe
            // writes the passing probe's own baseUrl.
            p_.server.serverBaseUrl = p_.edition.BackupServerUrl;
            if (!backupSent_) {
                backupSent_ = true;
                p_.backupReachability.Start(online::BackupReachabilityUrl(p_.server.serverBaseUrl));
            }
            if (s > kGiveUpAfterSecond) {
                GiveUp();
                return;
            }
            if (TakeProbe(backupProbe_)) return;
            // While its probe is under way, the tick asks nothing more of the server.
            if (auto reply = backupProbe_.underWay ? std::nullopt : p_.backupReachability.Poll()) {
                if (!*reply) p_.log.Write("backup server reachability", reply->error());
                std::string text = *reply ? platform::text::GbkToUtf8(reply->value()) : "";
                if (text != p_.edition.ReachabilityAnswer) {
                    log_.AppendLine("登录提示：验证OVMEC-2失败!");
                } else {
                    log_.AppendLine("登录提示：验证OVMEC-1已超时!");
                    log_.AppendLine("登录提示：验证OVMEC-2通过!");
                    StartProbe(backupProbe_, p_.server.serverBaseUrl);
                }
            }
        }

        if (TakeProbe(mainProbe_)) return;
        if (auto reply = mainProbe_.underWay ? std::nullopt : p_.mainReachability.Poll()) {
            // An answer here is not yet readiness: ServerReady sets the flag once the login
            // script's probe has passed too.
            p_.server.serverReachable = false;
            if (!*reply) p_.log.Write("main server reachability", reply->error());
            std::string text = *reply ? platform::text::GbkToUtf8(reply->value()) : "";
            if (!text.empty() && text == p_.edition.ReachabilityAnswer) {
                log_.AppendLine("登录提示：验证OVMEC-1通过!");
                p_.server.serverBaseUrl = p_.edition.MainServerUrl + "/";
                StartProbe(mainProbe_, p_.server.serverBaseUrl);
            }
        }
        CountSeconds(s);
    });
}

void frmLogin::PollProbe() {
    if (!view_.Timer2Enabled || checking_) return;
    Guarded([this] {
        // The main probe is looked at only when the backup's has not passed, so ServerReady cannot
        // run twice in one call.
        if (!TakeProbe(backupProbe_)) (void)TakeProbe(mainProbe_);
    });
}

void frmLogin::CountSeconds(std::int64_t s) {
    if (!p_.server.serverReachable) {
        view_.Label1 =
            "登录提示：正在尝试连接考试服务器，请稍等！" + std::to_string(s) + "秒（60秒）";
    }
}

void frmLogin::StartProbe(Probe& probe, const std::string& baseUrl) {
    online::ServerScriptRequest request(
        "login.asp",
        {{"ID", p_.edition.ProbeAccountName}, {"time", online::CacheBuster(p_.clock).TimeText()}});
    // The probe keeps its own address, because serverBaseUrl can move to the other server while
    // the reply is pending.
    probe.baseUrl = baseUrl;
    probe.underWay = true;
    probe.request.Start(request.Url(baseUrl));
}

bool frmLogin::TakeProbe(Probe& probe) {
    if (!probe.underWay) return false;
    auto reply = probe.request.Poll();
    if (!reply) return false;
    // Cleared before the verdict: after a failed probe the tick polls reachability again, gets the
    // same finished reply and starts a new probe.
    probe.underWay = false;
    if (!ProbePassed(*reply, p_.edition.ProbeAnswer)) return false;
    // The server that passes first is the one of the rest of the run.
    p_.server.serverBaseUrl = probe.baseUrl;
    ServerReady(probe.readyLabel);
    return true;
}

void frmLogin::ServerReady(const std::string& label) {
    p_.server.serverReachable = true;
    StopTimer2();
    view_.Label1 = label;
    view_.XPbutton1Enabled = true;
    view_.focus = LoginView::Focus::LoginButton;
    log_.AppendLine(view_.Label1);
    // Runs the whole login inside the call that took the reply. The flag and the timer are already
    // set above, so the login sees a ready server and no later tick polls beside it.
    if (view_.Checkzt) XPbutton1_Click();
}

void frmLogin::GiveUp() {
    StopTimer2();
    // A login made by the keys while no server was ready has opened the main window: the
    // program goes on under it.
    if (p_.mainWindow.MainWindowLoaded()) return;
    log_.AppendRaw(
        "登录提示：验证OVMEC-2已超时!\r\n登录提示：考试服务器连接失败，请稍后再试!\r\n\r\n"
        "请复制以上登录信息给客服！");
    // The log window is modal, so its text can be read and copied before the closing message and
    // the end of the program.
    p_.logWindow.ShowLog(FrmdlrzText(log_));
    p_.prompt.Message(kGiveUpMessage);
    p_.appControl.EndProgram();
}

bool frmLogin::ProbePassed(const Result<std::string>& body, const std::string& expected) {
    if (!body) {
        p_.log.Write("login probe", body.error());
        return false;
    }
    const auto reply = online::ServerTextReply::FromText(platform::text::GbkToUtf8(*body));
    // Too short a reply fails before Field(1) is read and adds no line to the login log; a wrong
    // answer below does add one.
    if (reply.size() < 2) return false;
    if (reply.IsError() || reply.Field(1) != expected) {
        log_.AppendLine("登录提示：验证数据库失败!");
        return false;
    }
    log_.AppendLine("登录提示：验证数据库通过!");
    return true;
}

// "OK" does not mean accepted: it also stays for a refused card or no answer, and only an
// unreadable reply makes it "ERROR". Acceptance is the return value; checkUnanswered_ tells
// silence from refusal.
bool frmLogin::CheckLogin(const std::string& card, const std::string& encodedPassword) {
    loginCheckResult_ = "OK";
    common::remote::LoginCheck check =
        common::remote::CheckLogin(p_.serverSql, card, encodedPassword, p_.edition.ExamFullName);
    checkUnanswered_ = check.result == common::remote::LoginCheckResult::Unanswered;
    if (!check.error.empty()) p_.log.Write("card check", check.error);
    if (check.result == common::remote::LoginCheckResult::ReplyUnreadable) {
        loginCheckResult_ = "ERROR";
        p_.prompt.Message(check.error + " [sqlyz]");
    }
    return check.passed();
}

void frmLogin::jcgx() {
    p_.updateCheck.LoadUpdateCheck();
    if (p_.appControl.Ending()) return;
    view_.Label1 = "提示信息：更新检查完毕！正在等待登录！";
}

void frmLogin::XPbutton1_Click() {
    // checking_ stops a second login started while this one waits. XPbutton1Enabled is not tested,
    // so the keys can log in before a server is ready.
    if (checking_ || !view_.visible) return;
    checking_ = true;
    view_.XPbutton1Enabled = false;
    view_.focus = LoginView::Focus::Card;
    jcgx();
    if (p_.appControl.Ending()) {
        checking_ = false;
        return;
    }
    p_.session.installCode = p_.edition.InstallCode;
    // Both boxes are normalised in the view itself, so the values checked, saved and put in the
    // session agree. A card typed as "AB12" is sent as "ab12"; the password keeps its case.
    view_.txtkh = AsciiLower(Trimmed(view_.txtkh));
    view_.txtPassword = Trimmed(view_.txtPassword);

    // Before second 60 a login goes on to the check even without a ready server; from then on it
    // is refused here unless a probe has passed.
    if (SecondsSinceCheck() >= kGiveUpAfterSecond && !p_.server.serverReachable) {
        p_.prompt.Message("登录提示：考试服务器连接失败，检查网络或退出软件稍后再登录!");
        checking_ = false;
        return;
    }
    const std::string encoded = Trimmed(codec_.JmEn(view_.txtPassword));
    if (CheckLogin(view_.txtkh, encoded)) {
        log_.AppendLine("登录提示：验证卡号和密码通过!");
        SaveLogin();
        p_.session.cardNumber = view_.txtkh;
        // The encoded form that the check accepted is kept, not the typed password.
        p_.server.encodedPassword = encoded;
        // The readiness tick has no more to do, also when the keys logged in before a server
        // was ready.
        StopTimer2();
        view_.XPbutton1Enabled = false;
        p_.mainWindow.ShowMainWindow();
        view_.visible = false;
        log_.Clear();
        checking_ = false;
        return;
    }

    // Chooses where the message puts the blame: with a ready server the card or password may be
    // wrong, otherwise the server is named.
    const bool ready = p_.server.serverReachable;
    if (loginCheckResult_ == "ERROR") {
        if (ready) {
            ShowCardMessage();
        }
        view_.XPbutton1Enabled = true;
    } else {
        p_.session.cardNumber.clear();
        if (ready && checkUnanswered_) {
            // The server did not answer the check: the card and password are not to blame.
            p_.prompt.Message(kServerNotReadyMessage);
            view_.XPbutton1Enabled = true;
        } else if (ready) {
            ShowCardMessage();
            view_.XPbutton1Enabled = true;
        } else {
            // The button stays off on this path; ServerReady turns it on when a probe passes.
            p_.prompt.Message(kServerNotReadyMessage);
        }
    }
    checking_ = false;
}

void frmLogin::ShowCardMessage() {
    const std::string& card = view_.txtkh;
    if (card.empty()) {
        p_.prompt.Message("登录提示：请输入［正式登录］的学习卡号和登录密码！");
    } else {
        p_.prompt.Message("登录提示：请检查［正式登录］的学习卡号(" + card +
                          ")和登录密码是否字符正确或者重新登录！");
    }
    log_.AppendLine("登录提示：验证卡号和密码失败!");
    log_.AppendLine("登录提示：当前输入的学习卡号：" + card);
}

void frmLogin::SaveLogin() {
    std::string savedPassword;
    // With Check1 clear an empty loginpass is still written below, which erases a password saved
    // earlier.
    if (view_.Check1 && !view_.txtPassword.empty()) {
        // Without a usable key the password is not saved rather than saved in the clear.
        Result<std::string> sealed = p_.protector.Protect(view_.txtPassword);
        if (!sealed) p_.log.Write("password not saved", sealed.error());
        savedPassword = sealed.value_or("");
    }
    Status a = common::IniWrite(p_.iniPath, kSection, "loginname", view_.txtkh);
    Status b = common::IniWrite(p_.iniPath, kSection, "loginpass", savedPassword);
    Status c = common::IniWrite(p_.iniPath, kSection, "loginzt", view_.Checkzt ? "1" : "");
    // The three writes are independent: each failure is logged, the person gets a single message,
    // and the login goes on either way.
    for (const Status* s : {&a, &b, &c}) {
        if (!*s) p_.log.Write("login settings", s->error());
    }
    if (!a || !b || !c) {
        p_.prompt.Message("登录提示：登录信息未能保存到设置文件！");
    }
}

void frmLogin::KeyInCardOrPassword(int keyCode) {
    if (keyCode == 13) XPbutton1_Click();
}

void frmLogin::KeyOnButtonOrWindow() {
    XPbutton1_Click();
}

void frmLogin::Command1_Click() {
    // The stored "1" keeps ShowsAdministratorHint false at later starts. The hint closes now even
    // when the write fails.
    Status s = common::IniWrite(p_.iniPath, kSection, "win7ts", "1");
    if (!s) p_.log.Write("hint setting", s.error());
    if (!s) p_.prompt.Message("登录提示：设置未能保存到设置文件！");
    view_.hintShown = false;
    view_.heightTwips = kLoginHeight;
}

void frmLogin::XPButton2_Click() {
    // Stopped first, so that a tick arriving while the main window unloads neither polls nor gives
    // up.
    StopTimer2();
    if (p_.mainWindow.MainWindowLoaded()) p_.mainWindow.UnloadMainWindow();
    p_.appControl.EndProgram();
}

void frmLogin::Form_Unload() {
    StopTimer2();
    if (p_.mainWindow.MainWindowLoaded()) p_.mainWindow.UnloadMainWindow();
}

}  // namespace tavlen::shell

#include "shell/login/login_controller.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "common/settings/ini_file.h"
#include "platform/text/gbk.h"
#include "shell/login/modczxt.h"
#include "support/fake_ui.h"
#include "support/program_folder.h"
#include "support/standin.h"

namespace tavlen::shell {
namespace {

using testing::FakeAppControl;
using testing::FakeClock;
using testing::FakePrompt;
using testing::ProgramFolder;
using testing::StandinServer;

// Records the addresses asked for. An empty reply means still waiting. A set reply is not used up
// by Poll, so later ticks see it again until the test resets it.
class ScriptedReachability : public ReachabilityRequest {
  public:
    std::vector<std::string> started;
    std::optional<Result<std::string>> reply;  // what Poll answers
    void Start(const std::string& url) override { started.push_back(url); }
    std::optional<Result<std::string>> Poll() override { return reply; }
    void Answer(const std::string& utf8) {
        // Stored as GBK bytes, so the window meets the reply in that encoding and not in the UTF-8
        // of the test source.
        reply = Result<std::string>(platform::text::Utf8ToGbk(utf8));
    }
};

class FakeMainWindow : public MainWindowLauncher {
  public:
    int shows = 0;
    int unloads = 0;
    // Kept apart from the show count, so a test can have a loaded window without a login.
    bool loaded = false;
    void ShowMainWindow() override {
        ++shows;
        loaded = true;
    }
    bool MainWindowLoaded() const override { return loaded; }
    void UnloadMainWindow() override {
        ++unloads;
        loaded = false;
    }
};

class FakeLogWindow : public LoginLogWindow {
  public:
    std::vector<std::string> shown;
    void ShowLog(const std::string& text) override { shown.push_back(text); }
};

class CountingUpdateCheck : public UpdateCheckHook {
  public:
    void LoadUpdateCheck() override { ++loads; }
    int loads = 0;
};

class SheetRecorder : public platform::skin::SkinTarget {
  public:
    // Holds the last sheet applied; it stays empty if none was.
    std::string sheet;
    void ApplyStyleSheet(const std::string& s) override { sheet = s; }
};

// A loopback listener that takes connections and never answers them (a stalled server).
class StalledListener {
  public:
    // Nothing calls accept: the system itself completes connections into the listen queue, so a
    // client connects, sends its request and waits until its own timeout.
    StalledListener() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The port is left at zero, so bind picks a free one and getsockname reads it back. The
        // calls depend on each other in this order, and the first failure skips the rest.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(fd_, 16) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("no loopback listener");
        }
        port_ = ntohs(address.sin_port);
    }
    ~StalledListener() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }

  private:
    int fd_;
    int port_ = 0;
};

StandinServer::Options StandinFor(const ProgramFolder& folder) {
    StandinServer::Options o = StandinServer::DefaultOptions();
    o.editionFile = folder.path("edition.ini");
    return o;
}

// The login window over a temporary program folder, the stand-in as both servers, scripted
// reachability replies and a clock the test moves.
class LoginTest : public ::testing::Test {
  protected:
    LoginTest()
        : server(StandinFor(folder)),
          edition(folder.edition()),
          serverSql(http, clock),
          serverWorkSql(http, clock),
          lock(folder.path("tavlen.lock")),
          protector(folder.path("keys/secret.key")) {
        edition.MainServerUrl = server.baseUrl();
        edition.BackupServerUrl = server.scriptBaseUrl();
        std::filesystem::create_directories(folder.path("skin"));
        // The file has a colour section and a style section; only the text after [style] is
        // expected as the applied sheet.
        std::ofstream(folder.path("skin/dogmax.she")) << "[colors]\ntabcmd=#102030\n"
                                                      << "[style]\nQWidget { color: black; }\n";
    }

    // Call before Load for settings the window restores, as they are read while it loads.
    void Ini(const std::string& key, const std::string& value) {
        ASSERT_TRUE(common::IniWrite(folder.iniPath(), "xhqset", key, value).ok());
    }
    std::string IniValue(const std::string& key) const {
        return common::IniRead(folder.iniPath(), "xhqset", key);
    }

    // Without an argument the window gets the real version, which is unknown here, so no
    // administrator hint appears unless a test passes a version in.
    frmLogin& Load(const std::string& windowsVersion = shell::GetOSVersion()) {
        login = std::make_unique<frmLogin>(LoginParts{folder.appPath(),
                                                      folder.iniPath(),
                                                      edition,
                                                      windowsVersion,
                                                      prompt,
                                                      log,
                                                      app,
                                                      clock,
                                                      skin,
                                                      lock,
                                                      protector,
                                                      http,
                                                      serverSql,
                                                      serverWorkSql,
                                                      mainRequest,
                                                      backupRequest,
                                                      mainProbe,
                                                      backupProbe,
                                                      logWindow,
                                                      mainWindow,
                                                      updateCheck,
                                                      serverSession,
                                                      session});
        login->Form_Load();
        return *login;
    }

    // Moves the clock to s seconds after the reachability request and runs one tick; a probe
    // the tick sent is awaited and its reply taken, as the window's probe poll does.
    void TickAt(int s) {
        // Times count from the clock's value at the start of the test, so ticks may skip seconds:
        // TickAt(15) as a first call runs a single tick at second 15.
        clock.monotonicMs = startMs + s * 1000LL;
        login->Timer2_Timer();
        // The probe is a real request and needs real time. The limit of 1000 rounds of 5 ms ends
        // the wait after about five seconds if a probe does not finish.
        for (int i = 0; i < 1000 && login->ProbeUnderWay(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            login->PollProbe();
        }
    }

    // Only sets the reply; nothing happens in the window until the next tick polls it.
    void MainAnswersReady() { mainRequest.Answer(edition.ReachabilityAnswer); }

    std::string LogText() const {
        std::ifstream in(folder.path("tavlen.log"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool AnyMessageHolds(const std::string& part) const {
        for (const auto& m : prompt.messages) {
            if (m.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // The order matters: the folder supplies paths to the lock, the log and the key file, and the
    // HTTP client is needed by the gateways and probes. The window comes last, so it is destroyed
    // before the parts it was given.
    ProgramFolder folder;
    StandinServer server;
    common::EditionProfile edition;
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
    FakeClock clock;
    // Taken from the clock as it is built, so it has to follow that member.
    std::int64_t startMs = clock.monotonicMs;
    FakePrompt prompt;
    platform::log::Log log{folder.path("tavlen.log")};
    FakeAppControl app;
    SheetRecorder sheets;
    platform::skin::Skin skin{sheets};
    common::classSql serverSql;
    common::classSql serverWorkSql;
    platform::instance::InstanceLock lock;
    platform::protect::SecretProtector protector;
    ScriptedReachability mainRequest;
    ScriptedReachability backupRequest;
    HttpReachabilityRequest mainProbe{http.options()};
    HttpReachabilityRequest backupProbe{http.options()};
    FakeLogWindow logWindow;
    FakeMainWindow mainWindow;
    CountingUpdateCheck updateCheck;
    online::ServerSession serverSession;
    papers::TestSession session;
    std::unique_ptr<frmLogin> login;
};

TEST_F(LoginTest, LoadAttachesTheSkinRestoresTheLoginAndAsksTheMainServer) {
    // An empty skin name falls back to dogmax.she, the file the fixture wrote.
    ASSERT_NO_FATAL_FAILURE(Ini("skinz", ""));
    ASSERT_NO_FATAL_FAILURE(Ini("loginname", "demo01"));
    ASSERT_NO_FATAL_FAILURE(Ini(
        "loginpass", common::jmjm::YwEncryptCode("tv2012", edition.CodecShift)));  // the older form
    ASSERT_NO_FATAL_FAILURE(Ini("loginzt", "1"));
    frmLogin& w = Load();

    EXPECT_EQ(skin.attachedFile(), folder.path("skin/dogmax.she"));
    EXPECT_EQ(sheets.sheet, "QWidget { color: black; }\n");
    EXPECT_EQ(w.view().txtkh, "demo01");
    EXPECT_EQ(w.view().txtPassword, "tv2012");
    // Checked because a password was restored; without one it stays clear.
    EXPECT_TRUE(w.view().Check1);
    EXPECT_TRUE(w.view().Checkzt);
    // Login stays disabled while no server has been found ready.
    EXPECT_FALSE(w.view().XPbutton1Enabled);
    EXPECT_TRUE(w.view().Timer2Enabled);
    EXPECT_EQ(mainRequest.started, std::vector<std::string>{server.baseUrl() + "/lmnet/netyz.asp"});
    EXPECT_FALSE(w.view().hintShown);
    EXPECT_EQ(w.view().heightTwips, kLoginHeight);
    EXPECT_EQ(w.view().caption, edition.CaptionPrefix + edition.CaptionSuffix);
    // Both gateways point to the main server from the start, which is why a login can be tried
    // before any server is ready.
    EXPECT_EQ(serverSql.ScriptUrl(), server.baseUrl() + "/lmnet/tvsoftmdb/remotesql1.asp");
    EXPECT_EQ(serverWorkSql.ScriptUrl(), server.baseUrl() + "/lmnet/tvsoftmdb/remotemdb1.asp");
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(LoginTest, MissingSkinLeavesThePlainLookAndIsLogged) {
    // A skin file that does not exist costs only the look: the reason goes to the log, the user
    // sees no prompt and loading goes on to the timer.
    ASSERT_NO_FATAL_FAILURE(Ini("skinz", "none.she"));
    frmLogin& w = Load();
    EXPECT_EQ(skin.attachedFile(), "");
    EXPECT_EQ(sheets.sheet, "");
    EXPECT_NE(LogText().find("none.she"), std::string::npos) << LogText();
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(w.view().Timer2Enabled);
}

TEST_F(LoginTest, SavedPasswordUnderAnotherKeyRestoresNothing) {
    platform::protect::SecretProtector other(folder.path("other/secret.key"));
    // Protected with a key from a different file, so the window's own protector cannot open it.
    // That counts as no saved password and loading carries on.
    ASSERT_NO_FATAL_FAILURE(Ini("loginpass", other.Protect("tv2012").value()));
    frmLogin& w = Load();
    EXPECT_EQ(w.view().txtPassword, "");
    EXPECT_FALSE(w.view().Check1);
}

TEST_F(LoginTest, SecondCopyIsRefusedAndEnds) {
    // Takes the lock on the same path as the fixture's, standing in for a running copy.
    platform::instance::InstanceLock first(folder.path("tavlen.lock"));
    ASSERT_TRUE(first.TryAcquire());
    // The first copy's save under way.
    std::ofstream(folder.path(".xhqset.ini.AbC123")) << "x";
    frmLogin& w = Load();
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Tavlen系统软件进程已经打开!"});
    EXPECT_EQ(app.endCalls, 1);
    EXPECT_FALSE(w.view().Timer2Enabled);
    // The refused copy stops before it asks any server.
    EXPECT_TRUE(mainRequest.started.empty());
    // Leftovers are removed only by the copy that holds the lock. Here the file could belong to a
    // save the first copy is still writing.
    EXPECT_TRUE(std::filesystem::exists(folder.path(".xhqset.ini.AbC123")));
}

// The new files of saves that a kill left in the program folder go once the start holds the lock.
TEST_F(LoginTest, TheStartRemovesWhatKilledSavesLeft) {
    // Two kinds of leftover, one named after the ini file and one with the .tavlen-new prefix;
    // both have to go.
    std::ofstream(folder.path(".xhqset.ini.AbC123")) << "x";
    std::ofstream(folder.path(".tavlen-new.AbC123")) << "x";
    Load();
    EXPECT_TRUE(lock.held());
    EXPECT_FALSE(std::filesystem::exists(folder.path(".xhqset.ini.AbC123")));
    EXPECT_FALSE(std::filesystem::exists(folder.path(".tavlen-new.AbC123")));
}

// The version is compared by number: as text, "10.0" would sort before "5.1" and hide the hint.
// 5.1 itself is not above the limit, an unknown version shows nothing, and an empty win7ts counts
// as not turned off.
TEST(AdministratorHint, ShowsOnlyAboveVersion5Point1UnlessTurnedOff) {
    struct Case {
        const char* version;
        const char* win7ts;
        bool shown;
    } cases[] = {
        {shell::kUnknownVersion, "0", false},
        {"5.1", "0", false},
        {"6.1", "0", true},
        {"6.1", "1", false},
        {"10.0", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::ShowsAdministratorHint(c.version, c.win7ts), c.shown)
            << c.version << " " << c.win7ts;
    }
    EXPECT_EQ(shell::GetOSVersion(), "Unknown System Version!!");
}

TEST_F(LoginTest, HintOnAnInjectedVersionIsTurnedOffByItsButton) {
    frmLogin& w = Load("6.1");
    EXPECT_TRUE(w.view().hintShown);
    EXPECT_EQ(w.view().heightTwips, kLoginHintHeight);
    EXPECT_NE(w.view().hintText.find("以管理员身份"), std::string::npos);
    w.Command1_Click();
    // Saved as "1", the value that keeps the hint away in the table above, so the button also
    // holds for later starts.
    EXPECT_EQ(IniValue("win7ts"), "1");
    EXPECT_FALSE(w.view().hintShown);
    EXPECT_EQ(w.view().heightTwips, kLoginHeight);
}

TEST_F(LoginTest, MainServerReadyOnTheTickItsReplyArrives) {
    frmLogin& w = Load();
    // The label shows the seconds elapsed at the last tick and the limit: 2 of 60 after ticks 0, 1
    // and 2.
    for (int s = 0; s <= 2; ++s) TickAt(s);
    EXPECT_EQ(w.view().Label1, "登录提示：正在尝试连接考试服务器，请稍等！2秒（60秒）");
    EXPECT_FALSE(w.view().XPbutton1Enabled);

    MainAnswersReady();
    // Reply, database probe and readiness all fall within this one call, because TickAt waits for
    // the probe the tick sent.
    TickAt(3);
    EXPECT_TRUE(serverSession.serverReachable);
    EXPECT_EQ(serverSession.serverBaseUrl, server.scriptBaseUrl());
    EXPECT_EQ(w.view().Label1, "登录提示：考试服务器已就绪，点击[登录]进入！");
    EXPECT_TRUE(w.view().XPbutton1Enabled);
    // Focus moves to the login button, so the user can go on without reaching for it.
    EXPECT_EQ(w.view().focus, LoginView::Focus::LoginButton);
    EXPECT_FALSE(w.view().Timer2Enabled);
    EXPECT_EQ(w.log().text(),
              "登录提示：验证OVMEC-1通过!\r\n登录提示：验证数据库通过!\r\n"
              "登录提示：考试服务器已就绪，点击[登录]进入！\r\n");
    EXPECT_TRUE(backupRequest.started.empty());
    EXPECT_EQ(w.view().visible, true);
    // A ready server alone logs nobody in; loginzt was not set.
    EXPECT_EQ(mainWindow.shows, 0);
}

TEST_F(LoginTest, FailingProbeRunsAgainOnEveryTick) {
    frmLogin& w = Load();
    const std::string probeAnswer = edition.ProbeAnswer;
    // Changed after Load, and the window still has to see it: it compares the probe's reply with
    // the edition as it is now.
    edition.ProbeAnswer = "another answer";
    MainAnswersReady();
    TickAt(1);
    // The scripted reply is still there, so the second tick passes reachability again and sends a
    // new probe. Two ticks thus log the same pair of lines twice.
    TickAt(2);
    EXPECT_FALSE(serverSession.serverReachable);
    EXPECT_FALSE(w.view().XPbutton1Enabled);
    EXPECT_EQ(w.log().text(),
              "登录提示：验证OVMEC-1通过!\r\n登录提示：验证数据库失败!\r\n"
              "登录提示：验证OVMEC-1通过!\r\n登录提示：验证数据库失败!\r\n");
    // A probe that cannot be completed writes no line.
    edition.ProbeAnswer = probeAnswer;
    // The server now refuses the request, which is no wrong answer: the tick logs the reachability
    // line but neither a passed nor a failed probe.
    ASSERT_TRUE(server.SetFailure("lmnet/login.asp", StandinServer::Failure::Refuse).ok());
    const std::string logBefore = w.log().text();
    TickAt(3);
    EXPECT_EQ(w.log().text(), logBefore + "登录提示：验证OVMEC-1通过!\r\n");
    ASSERT_TRUE(server.ClearFailures().ok());
    // With the right answer back, one more tick is enough; earlier failures leave nothing behind
    // that blocks it.
    TickAt(4);
    EXPECT_TRUE(w.view().XPbutton1Enabled);
}

TEST_F(LoginTest, BackupServerIsAskedOnceFromTheFifteenthSecond) {
    frmLogin& w = Load();
    mainRequest.Answer("<html>server busy</html>");  // never the reachability word
    // Fifteen ticks, seconds 0 to 14, with a wrong main reply on each: the backup must not be
    // asked yet.
    for (int s = 0; s <= 14; ++s) TickAt(s);
    EXPECT_TRUE(backupRequest.started.empty());

    TickAt(15);
    // One tick past the request, to show that it is not sent again while its reply is awaited.
    TickAt(16);
    EXPECT_EQ(backupRequest.started,
              std::vector<std::string>{server.scriptBaseUrl() + "lmnet/netyz.asp"});
    // The address already points to the backup here, before it has answered. Whether a server may
    // be used is told by serverReachable, not by this address.
    EXPECT_EQ(serverSession.serverBaseUrl, edition.BackupServerUrl);
    EXPECT_FALSE(w.view().XPbutton1Enabled);

    backupRequest.Answer(edition.ReachabilityAnswer);
    TickAt(17);
    EXPECT_EQ(backupRequest.started.size(), 1u);
    EXPECT_TRUE(serverSession.serverReachable);
    EXPECT_EQ(serverSession.serverBaseUrl, edition.BackupServerUrl);
    EXPECT_EQ(w.view().Label1, "登录提示：备用考试服务器已就绪，点击[登录]进入！");
    EXPECT_TRUE(w.view().XPbutton1Enabled);
    EXPECT_FALSE(w.view().Timer2Enabled);
    EXPECT_EQ(w.log().text(),
              "登录提示：验证OVMEC-1已超时!\r\n登录提示：验证OVMEC-2通过!\r\n"
              "登录提示：验证数据库通过!\r\n登录提示：备用考试服务器已就绪，点击[登录]进入！\r\n");
}

TEST_F(LoginTest, BackupReplyOtherThanTheWordIsLoggedAsFailed) {
    frmLogin& w = Load();
    TickAt(15);
    // An error in place of a text, as when the connection fails.
    backupRequest.reply = Result<std::string>(Error{"connection refused"});
    TickAt(16);
    // No line for the main server here, unlike the test above: there it had sent a wrong reply,
    // here none at all.
    EXPECT_EQ(w.log().text(), "登录提示：验证OVMEC-2失败!\r\n");
    EXPECT_FALSE(serverSession.serverReachable);
}

TEST_F(LoginTest, GivesUpAtSixtyOneSecondsWithTheLogAndEnds) {
    frmLogin& w = Load();
    // Second 60 is still within the limit; giving up needs more than sixty.
    for (int s = 0; s <= 60; ++s) TickAt(s);
    EXPECT_EQ(app.endCalls, 0);
    EXPECT_TRUE(logWindow.shown.empty());

    TickAt(61);
    ASSERT_EQ(logWindow.shown.size(), 1u);
    // The window's log is framed by a heading and a request to pass it on. The backup, asked at
    // second 15 and never heard from, appears as timed out.
    EXPECT_EQ(logWindow.shown[0],
              "\r\n以下信息帮助您在不能登录时，查找原因：\r\n\r\n\r\n"
              "登录提示：验证OVMEC-2已超时!\r\n登录提示：考试服务器连接失败，请稍后再试!\r\n\r\n"
              "请复制以上登录信息给客服！");
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"登录提示：考试服务器连接失败，请稍后再试!"
                                                        "\r\n\r\n点击确定将自动退出软件！"});
    EXPECT_EQ(app.endCalls, 1);
    EXPECT_FALSE(w.view().Timer2Enabled);
}

TEST_F(LoginTest, LoginByKeysBeforeAServerIsReadyStopsTheTickAndOutlivesTheGiveUp) {
    frmLogin& w = Load();
    TickAt(5);
    // Blanks around both texts are trimmed and the card is put in lower case, so the session ends
    // up with demo01.
    w.SetCardText("  Demo01 ");
    w.SetPasswordText(" tv2012 ");
    w.KeyInCardOrPassword(65);  // a letter does nothing
    EXPECT_EQ(mainWindow.shows, 0);
    w.KeyInCardOrPassword(13);  // Enter: the card check runs on the main server's gateway
    EXPECT_EQ(mainWindow.shows, 1);
    EXPECT_FALSE(w.view().Timer2Enabled);
    EXPECT_FALSE(w.view().visible);
    EXPECT_EQ(session.cardNumber, "demo01");
    // TickAt calls the timer handler directly even though the timer is off, so the handler itself
    // has to hold back after a login. Otherwise the tick past second 60 would end a running
    // program.
    for (int s = 6; s <= 70; ++s) TickAt(s);
    EXPECT_EQ(app.endCalls, 0);
    EXPECT_TRUE(logWindow.shown.empty());
    EXPECT_TRUE(mainWindow.loaded);
}

TEST_F(LoginTest, AutoLoginRunsOnTheReadyTickAndSavesThePasswordProtected) {
    ASSERT_NO_FATAL_FAILURE(Ini("loginname", "demo01"));
    // Stored in the older form on purpose: the login must read it and then replace it with the
    // protected form checked below.
    ASSERT_NO_FATAL_FAILURE(
        Ini("loginpass", common::jmjm::YwEncryptCode("tv2012", edition.CodecShift)));
    ASSERT_NO_FATAL_FAILURE(Ini("loginzt", "1"));
    frmLogin& w = Load();
    // No reply yet, so the automatic login has nothing to start on; it belongs to the tick that
    // finds the server ready.
    TickAt(1);
    MainAnswersReady();
    TickAt(2);

    EXPECT_EQ(mainWindow.shows, 1);
    EXPECT_FALSE(w.view().visible);
    EXPECT_FALSE(w.view().Timer2Enabled);
    EXPECT_EQ(updateCheck.loads, 1);
    EXPECT_EQ(session.cardNumber, "demo01");
    EXPECT_EQ(session.installCode, edition.InstallCode);
    // The session holds the password in the codec's encoding, which is separate from the protected
    // form in the ini file.
    EXPECT_EQ(serverSession.encodedPassword, common::jmjm(edition.CodecShift).JmEn("tv2012"));
    EXPECT_EQ(w.log().text(), "");  // emptied after the login
    EXPECT_TRUE(prompt.messages.empty());

    const std::string saved = IniValue("loginpass");
    EXPECT_TRUE(platform::protect::IsProtected(saved)) << saved;
    EXPECT_EQ(saved.find("tv2012"), std::string::npos);
    // The round trip shows that the saved value can still be restored at the next start.
    EXPECT_EQ(protector.Unprotect(saved).value(), "tv2012");
    EXPECT_EQ(IniValue("loginname"), "demo01");
    EXPECT_EQ(IniValue("loginzt"), "1");
    // Only the user can read the key.
    auto perms = std::filesystem::status(protector.keyFile()).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(LoginTest, LoginWithoutSavePasswordEmptiesTheSavedOne) {
    ASSERT_NO_FATAL_FAILURE(Ini("loginpass", protector.Protect("tv2012").value()));
    ASSERT_NO_FATAL_FAILURE(Ini("loginzt", "1"));
    frmLogin& w = Load();
    MainAnswersReady();
    TickAt(1);
    // Only the card is typed; the password is the one Load restored from the ini file.
    w.SetCardText("demo01");
    w.SetCheck1(false);
    w.SetCheckzt(false);
    w.XPbutton1_Click();
    EXPECT_EQ(mainWindow.shows, 1);
    EXPECT_EQ(IniValue("loginpass"), "");
    // A cleared box is saved as an empty value, not as "0".
    EXPECT_EQ(IniValue("loginzt"), "");
}

// The card check's failures, by its outcome class and whether a server is ready.
TEST_F(LoginTest, FailureTable) {
    // A row whose password holds the value separator cannot be read back: "ERROR".
    ASSERT_TRUE(server
                    .Insert("userb", {{"账号", platform::db::Value("bad01")},
                                      {"登录密码", platform::db::Value("x|$|y")},
                                      {"考试名称", platform::db::Value(edition.ExamFullName)}})
                    .ok());
    struct Case {
        const char* name;
        bool ready;
        const char* card;
        const char* password;
        std::vector<std::string> messages;  // "" stands for the [sqlyz] message
        // What the click adds to the window's log; lines from before the click are not part of it.
        std::string logTail;
        // The button's state after the click. It differs between the two waiting rows: an
        // unreadable reply leaves it enabled, a wrong password leaves it disabled.
        bool buttonEnabled;
    } cases[] = {
        {"error, ready",
         true,
         "bad01",
         "pw-secret",
         {"", "登录提示：请检查［正式登录］的学习卡号(bad01)和登录密码是否字符正确或者重新登录！"},
         "登录提示：验证卡号和密码失败!\r\n登录提示：当前输入的学习卡号：bad01\r\n",
         true},
        {"error, waiting", false, "bad01", "pw-secret", {""}, "", true},
        {"wrong password, ready",
         true,
         "demo01",
         "pw-secret",
         {"登录提示：请检查［正式登录］的学习卡号(demo01)和登录密码是否字符正确或者重新登录！"},
         "登录提示：验证卡号和密码失败!\r\n登录提示：当前输入的学习卡号：demo01\r\n",
         true},
        {"wrong password, waiting",
         false,
         "demo01",
         "pw-secret",
         {"登录提示：登录考试系统失败!考试服务器未就绪!\r\n\r\n请重新登录！"},
         "",
         false},
        {"empty card, ready",
         true,
         "",
         "pw-secret",
         {"登录提示：请输入［正式登录］的学习卡号和登录密码！"},
         "登录提示：验证卡号和密码失败!\r\n登录提示：当前输入的学习卡号：\r\n",
         true},
        {"card of another exam",
         true,
         "other01",
         "tv2012",
         {"登录提示：请检查［正式登录］的学习卡号(other01)和登录密码是否字符正确或者重新登录！"},
         "登录提示：验证卡号和密码失败!\r\n登录提示：当前输入的学习卡号：other01\r\n",
         true},
        {"card with an apostrophe",
         true,
         "o'neil",
         "pw-secret",
         {"登录提示：请检查［正式登录］的学习卡号(o'neil)和登录密码是否字符正确或者重新登录！"},
         "登录提示：验证卡号和密码失败!\r\n登录提示：当前输入的学习卡号：o'neil\r\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.messages.clear();
        // The fixture is shared by all rows. A reply left from a ready row would make the next
        // waiting row ready too.
        mainRequest.reply.reset();
        serverSession = {};
        // A mark that is no real card, so the check at the end can tell a cleared number from an
        // untouched one.
        session.cardNumber = "previous";
        frmLogin& w = Load();
        if (c.ready) {
            MainAnswersReady();
            TickAt(1);
            ASSERT_TRUE(w.view().XPbutton1Enabled);
        }
        const std::string logBefore = w.log().text();
        w.SetCardText(c.card);
        w.SetPasswordText(c.password);
        w.XPbutton1_Click();

        EXPECT_EQ(mainWindow.shows, 0);
        ASSERT_EQ(prompt.messages.size(), c.messages.size());
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            // The message for an unreadable reply is checked only by its ending, not by its full
            // wording.
            if (c.messages[i].empty()) {
                EXPECT_TRUE(prompt.messages[i].ends_with(" [sqlyz]")) << prompt.messages[i];
            } else {
                EXPECT_EQ(prompt.messages[i], c.messages[i]);
            }
        }
        EXPECT_EQ(w.log().text(), logBefore + c.logTail);
        EXPECT_EQ(w.view().XPbutton1Enabled, c.buttonEnabled);
        // "OK" says that the check ran and its reply could be read, not that the login succeeded:
        // a wrong password also gives "OK", but with an empty card number in the session.
        EXPECT_EQ(w.LoginCheckResult(), std::string(c.card) == "bad01" ? "ERROR" : "OK");
        if (w.LoginCheckResult() == "OK") {
            EXPECT_EQ(session.cardNumber, "");
        }
        // The typed password must not turn up in the prompts, the log file or the window's log.
        // The log file grows over all rows, so this also covers lines from earlier ones.
        EXPECT_FALSE(AnyMessageHolds(c.password));
        EXPECT_EQ(LogText().find(c.password), std::string::npos);
        EXPECT_EQ(w.log().text().find(c.password), std::string::npos);
        // Load builds the new window before it lets go of the old one. Resetting here keeps two
        // windows from sharing the lock and the other parts.
        login.reset();
    }
}

TEST_F(LoginTest, ACardCheckTheServerNeverAnsweredBlamesTheServerNotTheCard) {
    frmLogin& w = Load();
    MainAnswersReady();
    TickAt(1);
    ASSERT_TRUE(w.view().XPbutton1Enabled);
    // The server was ready, then stalls: the check ends at its timeout with no reply.
    StalledListener stalled;
    // Only the card check's gateway is moved to the stalled listener; the window still counts the
    // server as ready from the tick before.
    serverSql.SetScriptUrl(stalled.url("lmnet/tvsoftmdb/remotesql1.asp"));
    // The check waits for its full timeout, so a short one keeps the test quick.
    http.SetTotalTimeout(std::chrono::milliseconds(300));
    session.cardNumber = "previous";
    const std::string logBefore = w.log().text();
    w.SetCardText("demo01");
    w.SetPasswordText("tv2012");
    w.XPbutton1_Click();

    // The prompt names the server, and the log gets no failed-card line, since no reply means
    // nothing is known about the card.
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{
                  "登录提示：登录考试系统失败!考试服务器未就绪!\r\n\r\n请重新登录！"});
    EXPECT_EQ(w.log().text(), logBefore);
    EXPECT_TRUE(w.view().XPbutton1Enabled);
    // The number from before is cleared even without a reply, so no earlier card stays in the
    // session.
    EXPECT_EQ(session.cardNumber, "");
    EXPECT_EQ(mainWindow.shows, 0);

    // Once the server answers again, the same click signs in.
    serverSql.SetScriptUrl(server.baseUrl() + "/lmnet/tvsoftmdb/remotesql1.asp");
    http.SetTotalTimeout(std::chrono::seconds(15));
    // Card and password are not typed again; they must have outlasted the failed check.
    w.XPbutton1_Click();
    EXPECT_EQ(mainWindow.shows, 1);
}

TEST_F(LoginTest, NoLoginAfterTheSixtiethSecondWhileNoServerIsReady) {
    frmLogin& w = Load();
    // At second 60 the program has not given up yet, but a login is already refused. The check is
    // skipped for a message of its own, although card and password are right.
    TickAt(60);
    w.SetCardText("demo01");
    w.SetPasswordText("tv2012");
    w.XPbutton1_Click();
    EXPECT_EQ(prompt.messages, std::vector<std::string>{
                                   "登录提示：考试服务器连接失败，检查网络或退出软件稍后再登录!"});
    EXPECT_EQ(mainWindow.shows, 0);
    EXPECT_FALSE(w.view().XPbutton1Enabled);
}

TEST_F(LoginTest, ExitButtonUnloadsTheMainWindowAndEnds) {
    frmLogin& w = Load();
    // Set by hand, as no login has taken place, so that the exit button has a window to unload.
    mainWindow.loaded = true;
    w.XPButton2_Click();
    EXPECT_EQ(mainWindow.unloads, 1);
    EXPECT_EQ(app.endCalls, 1);
}

}  // namespace
}  // namespace tavlen::shell

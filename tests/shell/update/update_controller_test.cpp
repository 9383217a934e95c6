#include "shell/update/update_controller.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/util/file_text.h"
#include "platform/crypto/digest.h"
#include "shell/update/update_settings.h"
#include "support/fake_ui.h"
#include "support/standin.h"
#include "support/temp_dir.h"

namespace tavlen::shell {
namespace {

namespace fs = std::filesystem;

// Reports success without running anything, so the window goes on as if the updater had started.
// The list of started paths grows over repeated runs in one test, while the arguments are those of
// the last start.
class RecordingHandOver : public online::UpdaterHandOver {
  public:
    Status Start(const online::VerifiedFile& updater,
                 const std::vector<std::string>& args) override {
        started.push_back(updater.path());
        lastArgs = args;
        return Status::Ok();
    }
    std::vector<std::string> started;
    std::vector<std::string> lastArgs;
};

// The installed manifest carries no sha256, so with this one in place the updater can be vouched
// for by the downloaded manifest alone.
const char* const kLocal =
    "<update><info version=\"2.91\"/><notes/><files>"
    "<file path=\"tavlen\" ver=\"2.91\"/><file path=\"tvupdate.exe\" ver=\"1\"/>"
    "<file path=\"dll\\win32tk.dat\" ver=\"2.91\"/>"
    "</files></update>";
// The updater's bytes in the program folder. Tests hash this same text, so changing it keeps
// manifest and file in step.
const std::string kUpdater = "#!/bin/sh\nexit 0\n";

// The release's manifest; the release version is the program's.
std::string Remote(const std::string& tavlenVer, const std::string& updaterDigest) {
    // Besides the release version, the tavlen entry alone follows tavlenVer; the other two repeat
    // the versions in kLocal. With "2.92" exactly one file is therefore due, with "2.91" none.
    return "<?xml version=\"1.0\"?>\n<update>\n <info version=\"" + tavlenVer +
           "\"/>\n <notes/>\n <files>\n"
           "  <file path=\"tavlen\" ver=\"" +
           tavlenVer + "\" action=\"x\"/>\n  <file path=\"tvupdate.exe\" ver=\"1\" sha256=\"" +
           updaterDigest +
           "\"/>\n  <file path=\"dll\\win32tk.dat\" ver=\"2.91\"/>\n </files>\n</update>\n";
}

// A stand-in whose update folder the test fills, and a program folder pointing at it.
class UpdateWindowTest : public ::testing::Test {
  protected:
    UpdateWindowTest() {
        fs::copy(TAVLEN_SOURCE_DIR "/data/standin", seed.path(), fs::copy_options::recursive);
        // The seed's own update folder is emptied so that a test which publishes no key really has
        // none there.
        fs::remove_all(seed.path() / "update");
        fs::create_directories(seed.path() / "update");
        auto options = testing::StandinServer::DefaultOptions();
        options.seedDir = seed.path().string();
        // The server has to run before the settings are written, because they contain its base
        // address.
        server.emplace(options);
        Write(app.file("tvupdate.ini"), "[set]\r\nycgxxmlfileadd=" + server->baseUrl() +
                                            "/softupdate/update.xml\r\nbdxmlfile=local.xml\r\n");
        Write(app.file("local.xml"), kLocal);
        Write(app.file(online::kUpdaterFile), kUpdater);
        ::chmod(app.file(online::kUpdaterFile).c_str(), 0755);
        // A new pair for each test; the window gets the public half, and Publish gives the private
        // half to the server.
        key = *platform::crypto::NewEd25519KeyPair();
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    // The maker's manifest, signed by the stand-in with the test's key.
    void Publish(const std::string& xml) {
        Write((seed.path() / "update/update.xml").string(), xml);
        // The server signs with the key it finds here. A test that writes the manifest without
        // this file gets an unsigned one.
        Write((seed.path() / "update/demo-update.key").string(), key.privateKeyHex);
    }
    UpdateWindow& Run() {
        // Building a new window destroys that of an earlier Run, so a state reference kept from
        // before no longer describes the earlier run. Files, log and recorders carry over.
        window.emplace(UpdateWindowParts{app.path().string(), key.publicKeyHex, server->baseUrl(),
                                         clock, pump, appControl, handOver, log});
        window->Form_Load();
        // The limit uses the real clock, as the server answers in real time while the window is
        // given the fake one. If the 20 seconds run out, the undecided window is returned and the
        // caller's expectations fail.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!window->Decided() && !window->state().unloaded &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            window->Timer1_Timer();
        }
        return *window;
    }

    // Members are destroyed in reverse order, so the window goes first, while the folders, the
    // server, the log and the fakes it was given still exist.
    testing::TempDir seed;
    testing::TempDir app;
    std::optional<testing::StandinServer> server;
    platform::crypto::Ed25519KeyPair key;
    testing::FakeClock clock;
    testing::FakeEventPump pump{clock};
    testing::FakeAppControl appControl;
    RecordingHandOver handOver;
    platform::log::Log log{app.file("tavlen.log")};
    std::optional<UpdateWindow> window;

    std::string Logged() { return common::ReadFileBytes(app.file("tavlen.log")).value_or(""); }
};

TEST_F(UpdateWindowTest, NothingNewClosesAfterTwoSeconds) {
    Publish(Remote("2.91", platform::crypto::Sha256Hex(kUpdater)));
    const auto start = clock.MonotonicMs();
    const UpdateWindowState& again = Run().state();
    EXPECT_EQ(again.Label2, "没有发现更新！当前为最新版本！");
    EXPECT_TRUE(again.List1.empty());
    EXPECT_TRUE(again.unloaded);
    // Measured on the fake clock that the window also uses, so the bound does not depend on how
    // fast the machine is.
    EXPECT_GE(clock.MonotonicMs() - start, 2000);
    EXPECT_TRUE(handOver.started.empty());
    EXPECT_EQ(appControl.endCalls, 0);
    // The manifest was kept in download/ with its signature.
    EXPECT_TRUE(fs::exists(app.file("download/update.xml")));
    EXPECT_TRUE(fs::exists(app.file("download/update.xml.sig")));
}

TEST_F(UpdateWindowTest, ANewerFileHandsOverToTheCheckedUpdaterAndEnds) {
    Publish(Remote("2.92", platform::crypto::Sha256Hex(kUpdater)));
    const UpdateWindowState& s = Run().state();
    EXPECT_EQ(s.Label2, "共有 1 个文件需要更新!");
    EXPECT_EQ(s.List1, std::vector<std::string>{"tavlen"});
    EXPECT_TRUE(s.Command1Enabled);
    // Three matches the number of file entries in the manifest, although just one of them is due.
    EXPECT_EQ(s.ProgressMax, 3);
    EXPECT_EQ(handOver.started, std::vector<std::string>{app.file("tvupdate.exe")});
    EXPECT_EQ(handOver.lastArgs, (std::vector<std::string>{"--app-dir", app.path().string()}));
    EXPECT_EQ(appControl.endCalls, 1);
}

TEST_F(UpdateWindowTest, ATamperedUpdaterIsNotStarted) {
    // The signed digest is that of the updater plus one byte, so the file on disk differs from it.
    // The installed manifest has no digest to fall back on, and the hand-over must not happen.
    Publish(Remote("2.92", platform::crypto::Sha256Hex(kUpdater + "x")));
    const UpdateWindowState& s = Run().state();
    EXPECT_EQ(s.Label2, "更新程序校验失败，未启动更新！");
    EXPECT_TRUE(handOver.started.empty());
    EXPECT_EQ(appControl.endCalls, 0);
}

TEST_F(UpdateWindowTest, AnUnsignedOrWronglySignedManifestIsNoUpdate) {
    Write((seed.path() / "update/update.xml").string(),
          Remote("2.92", platform::crypto::Sha256Hex(kUpdater)));
    EXPECT_EQ(Run().state().Label2, "没有发现更新！当前为最新版本！");  // no key: no signature
    // A signature made by another key.
    Write((seed.path() / "update/demo-update.key").string(),
          platform::crypto::NewEd25519KeyPair()->privateKeyHex);
    EXPECT_EQ(Run().state().Label2, "没有发现更新！当前为最新版本！");
    EXPECT_TRUE(handOver.started.empty());
    EXPECT_EQ(appControl.endCalls, 0);
}

// An older release's manifest, validly signed, sent again: its different versions would make
// files due and hand over to the updater.
TEST_F(UpdateWindowTest, AReplayedOlderManifestIsNoUpdate) {
    // The installed version is 2.91. "2.90" is lower, "2.91" is equal, and "2.9" is lower because
    // 9 is compared with 91 as a number. "1.99.9" loses on its first part although 99 exceeds 91,
    // and an empty version cannot count as newer.
    for (const char* release : {"2.90", "2.91", "2.9", "1.99.9", ""}) {
        SCOPED_TRACE(release);
        std::string xml = Remote("2.92", platform::crypto::Sha256Hex(kUpdater));
        const std::string info = "<info version=\"2.92\"/>";
        // Only the release version is changed. The tavlen entry keeps 2.92 and would be due on its
        // own, so it is the release version that has to stop the update.
        xml.replace(xml.find(info), info.size(),
                    "<info version=\"" + std::string(release) + "\"/>");
        Publish(xml);
        EXPECT_EQ(Run().state().Label2, "没有发现更新！当前为最新版本！");
        EXPECT_TRUE(handOver.started.empty());
        EXPECT_EQ(appControl.endCalls, 0);
    }
    EXPECT_NE(Logged().find("is not newer than the installed \"2.91\""), std::string::npos)
        << Logged();
    // The opposite case: a further part makes 2.91.1 newer than 2.91, so the update goes ahead.
    Publish(Remote("2.91.1", platform::crypto::Sha256Hex(kUpdater)));
    EXPECT_EQ(Run().state().Label2, "共有 1 个文件需要更新!");
}

// A release that brings a new updater: the installed one (the previous) is checked against the
// signed manifest it was installed with.
TEST_F(UpdateWindowTest, ThePreviousUpdaterStillHandsOver) {
    const std::string newUpdater = kUpdater + "# new\n";
    // The release vouches for the new updater's bytes, which the installed file does not have, so
    // the answer depends on the installed manifest.
    Publish(Remote("2.92", platform::crypto::Sha256Hex(newUpdater)));
    const std::string local = Remote("2.91", platform::crypto::Sha256Hex(kUpdater));
    Write(app.file("local.xml"), local);
    // Unsigned, the installed manifest vouches for nothing.
    EXPECT_EQ(Run().state().Label2, "更新程序校验失败，未启动更新！");
    EXPECT_TRUE(handOver.started.empty());
    // The signature lies beside the manifest under the same name plus .sig, and it covers exactly
    // the text written above. Signing a string that differs by one byte would leave the manifest
    // unverified.
    Write(app.file("local.xml.sig"), *platform::crypto::SignEd25519(key.privateKeyHex, local));
    EXPECT_EQ(Run().state().Label2, "共有 1 个文件需要更新!");
    EXPECT_EQ(handOver.started, std::vector<std::string>{app.file("tvupdate.exe")});
    EXPECT_EQ(appControl.endCalls, 1);
    // An updater that matches neither digest is still refused.
    handOver.started.clear();
    // The extra byte makes the file differ both from the digest in the release and from the one in
    // the installed manifest.
    Write(app.file(online::kUpdaterFile), kUpdater + "x");
    EXPECT_EQ(Run().state().Label2, "更新程序校验失败，未启动更新！");
    EXPECT_TRUE(handOver.started.empty());
}

TEST_F(UpdateWindowTest, AMissingSignatureIsLogged) {
    Write((seed.path() / "update/update.xml").string(),
          Remote("2.92", platform::crypto::Sha256Hex(kUpdater)));
    EXPECT_EQ(Run().state().Label2, "没有发现更新！当前为最新版本！");
    // The user sees the same text as when nothing is new, so the log is where the refusal and its
    // reason can be told apart from that.
    EXPECT_NE(Logged().find("update manifest refused"), std::string::npos) << Logged();
    EXPECT_NE(Logged().find("not signed"), std::string::npos) << Logged();
}

TEST_F(UpdateWindowTest, ADownloadErrorClosesTheWindowSilently) {
    Publish(Remote("2.92", platform::crypto::Sha256Hex(kUpdater)));
    // The manifest and key are valid and would lead to an update, so the refused request is the
    // one cause of the outcome below.
    ASSERT_TRUE(
        server->SetFailure("softupdate/update.xml", testing::StandinServer::Failure::Refuse));
    const UpdateWindowState& s = Run().state();
    EXPECT_TRUE(s.unloaded);
    // The label still has its searching text: a failed download must not claim that the program is
    // up to date.
    EXPECT_EQ(s.Label2, "正在搜索更新......");
    EXPECT_TRUE(handOver.started.empty());
    EXPECT_FALSE(fs::exists(app.file("download/update.xml")));
}

TEST_F(UpdateWindowTest, TheShippedSettingsFollowTheEditionsServer) {
    // The stand-in listens on a port of its own; the shipped settings name no address.
    fs::copy_file(TAVLEN_SOURCE_DIR "/data/update/tvupdate.ini", app.file("tvupdate.ini"),
                  fs::copy_options::overwrite_existing);
    // The copied settings have replaced the fixture's, which named local.xml, so the installed
    // manifest goes under the name used here.
    Write(app.file("update.xml"), kLocal);
    Publish(Remote("2.91", platform::crypto::Sha256Hex(kUpdater)));
    const UpdateWindowState& s = Run().state();
    EXPECT_EQ(s.Label2, "没有发现更新！当前为最新版本！");
    EXPECT_TRUE(fs::exists(app.file("download/update.xml")));
}

TEST(UpdateSettings, ARelativeManifestAddressIsTakenOnTheEditionsServer) {
    struct Case {
        const char* address;
        const char* server;
        const char* url;
    } cases[] = {
        {"softupdate/update.xml", "http://127.0.0.1:18081",
         "http://127.0.0.1:18081/softupdate/update.xml"},
        {"/softupdate/update.xml", "http://h:1/", "http://h:1/softupdate/update.xml"},
        {"http://maker.example/u.xml", "http://h:1", "http://maker.example/u.xml"},
        {"HTTPS://maker.example/u.xml", "http://h:1", "HTTPS://maker.example/u.xml"},
        // Other schemes stay as they are, and are then refused as no http address.
        {"file:///etc/passwd", "http://h:1", "file:///etc/passwd"},
        {"", "http://h:1", ""},
    };
    for (const Case& c : cases) {
        UpdateSettings s;
        s.ycgxxmlfileadd = c.address;
        EXPECT_EQ(RemoteManifestUrl(s, c.server), c.url) << c.address;
    }
}

TEST(UpdateSettings, ManifestNamesAreFileNamesOnly) {
    EXPECT_EQ(ManifestFileName("http://h/a/update.xml"), "update.xml");
    // The query contains a slash and two dots, so it has to be cut off before the last slash is
    // looked for.
    EXPECT_EQ(ManifestFileName("http://h/a/update.xml?x=/..#y"), "update.xml");
    // Dots, percent-encoded dots and an empty last part cannot serve as a file name inside the
    // download folder, so a fixed name takes their place.
    for (const char* url : {"http://h/a/..", "http://h/a/", "http://h/a/.", "http://h/%2e%2e"}) {
        EXPECT_EQ(ManifestFileName(url), "remote-manifest.xml") << url;
    }
}

TEST(UpdateSettings, TheDeliveredUpdaterIsSwappedInWithASignedDigest) {
    testing::TempDir app;
    const auto key = *platform::crypto::NewEd25519KeyPair();
    const std::string fresh = "#!/bin/sh\necho new\n";
    // The streams here are temporaries that close at the end of their statement, so the files are
    // complete before the swap reads them.
    std::ofstream(app.file("tvupdate.ini")) << "[set]\r\nbdxmlfile=local.xml\r\n";
    const std::string xml = "<u><i/><n/><files><file path=\"tvupdate2.exe\" ver=\"2\" sha256=\"" +
                            platform::crypto::Sha256Hex(fresh) + "\"/></files></u>";
    std::ofstream(app.file("local.xml")) << xml;
    std::ofstream(app.file("tvupdate.exe")) << "old";
    std::ofstream(app.file("tvupdate2.exe")) << fresh;
    ::chmod(app.file("tvupdate2.exe").c_str(), 0755);
    // Unsigned: nothing is replaced.
    EXPECT_FALSE(SwapInDeliveredUpdater(app.path().string(), key.publicKeyHex));
    EXPECT_EQ(common::ReadFileBytes(app.file("tvupdate.exe")).value_or(""), "old");
    std::ofstream(app.file("local.xml.sig"))
        << *platform::crypto::SignEd25519(key.privateKeyHex, xml);
    ASSERT_TRUE(SwapInDeliveredUpdater(app.path().string(), key.publicKeyHex));
    EXPECT_EQ(common::ReadFileBytes(app.file("tvupdate.exe")).value_or(""), fresh);
    // After the swap the delivered file is gone from its own name, so a later call finds nothing
    // to swap.
    EXPECT_FALSE(fs::exists(app.file("tvupdate2.exe")));
}

}  // namespace
}  // namespace tavlen::shell

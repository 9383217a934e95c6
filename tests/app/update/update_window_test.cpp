// The update window and the hidden check the login loads, against the stand-in.
#include "app/update/update_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/support/app_fixture.h"
#include "app/update/hidden_update_check.h"
#include "common/settings/edition_profile.h"
#include "common/util/file_text.h"
#include "support/fake_ui.h"
#include "support/standin.h"
#include "support/temp_dir.h"

namespace tavlen::app {
namespace {

namespace fs = std::filesystem;

// Takes the place of starting the updater: it keeps the path it was given and reports success, so
// a test can read which file was handed over and how often, and the arguments are ignored.
class RecordingHandOver : public online::UpdaterHandOver {
  public:
    Status Start(const online::VerifiedFile& updater, const std::vector<std::string>&) override {
        started.push_back(updater.path());
        return Status::Ok();
    }
    std::vector<std::string> started;
};

// The demo's update files: the stand-in's signed manifest and a program folder with the
// shipped local manifest and updater, checked with the demo edition's key.
class UpdateWindowViewTest : public ::testing::Test {
  protected:
    UpdateWindowViewTest() {
        for (const char* name : {"update.xml", "tvupdate.exe"}) {
            fs::copy_file(fs::path(TAVLEN_SOURCE_DIR "/data/update") / name, app.path() / name);
        }
        // The demo serves the program's own versions; an older program finds itself due.
        auto read = common::ReadFileBytes(app.file("update.xml"));
        // EXPECT lets the constructor go on after a failure, so the next line falls back to an
        // empty text instead of dereferencing a failed read.
        EXPECT_TRUE(read.ok());
        std::string local = read.ok() ? *read : std::string();
        // The search text must match the shipped manifest exactly. When the shipped version moves
        // on from 2.91, the check on the found position fails here until both strings follow.
        const std::string program = "<file path=\"tavlen\" ver=\"2.91\"";
        const auto at = local.find(program);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            local.replace(at, program.size(), "<file path=\"tavlen\" ver=\"2.90\"");
        // The release number is lowered along with the file entry, so the local manifest is 2.90
        // in both places against the 2.91 it was shipped with.
        const std::string release = "<info version=\"2.91\"/>";
        const auto info = local.find(release);
        EXPECT_NE(info, std::string::npos);
        if (info != std::string::npos)
            local.replace(info, release.size(), "<info version=\"2.90\"/>");
        // The temporary stream closes at the end of the statement, so the whole manifest is on
        // disk before a window is loaded. Binary mode keeps its line ends as they were read.
        std::ofstream(app.file("update.xml"), std::ios::binary | std::ios::trunc) << local;
        ::chmod(app.file("tvupdate.exe").c_str(), 0755);
        PointAt("/softupdate/update.xml");
    }
    // Rewrites the whole settings file, so a second call replaces the first address:
    // "/softupdate/missing.xml" after the constructor's call leaves only the missing manifest.
    // Call it before loading the window.
    void PointAt(const std::string& manifestPath) {
        std::ofstream(app.file("tvupdate.ini"), std::ios::trunc)
            << "[set]\r\nycgxxmlfileadd=" << server.baseUrl() << manifestPath
            << "\r\nbdxmlfile=update.xml\r\n";
    }
    // The window loaded, not shown.
    std::unique_ptr<Frmupdate> Load() {
        auto edition = common::InitEditionConstants(TAVLEN_SOURCE_DIR "/data");
        EXPECT_TRUE(edition.ok());
        return std::make_unique<Frmupdate>(shell::UpdateWindowParts{
            app.path().string(), edition.ok() ? edition->UpdatePublicKey : "", server.baseUrl(),
            clock, pump, appControl, handOver, log});
    }
    std::unique_ptr<Frmupdate> Open() {
        auto w = Load();
        w->show();
        return w;
    }
    // The order matters: pump is initialised from clock, so clock has to be declared first.
    testing::StandinServer server;
    testing::TempDir app;
    testing::FakeClock clock;
    testing::FakeEventPump pump{clock};
    testing::FakeAppControl appControl;
    RecordingHandOver handOver;
    platform::log::Log log;
};

TEST_F(UpdateWindowViewTest, AnOlderProgramHandsOverToTheShippedUpdater) {
    auto w = Open();
    EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(), QString::fromUtf8("正在搜索更新......"));
    // Waiting runs the event loop, which lets the check advance. ASSERT ends the test on a
    // timeout, since the results below would mean nothing without a decision.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->check().Decided(); }, 10000));
    EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(), QString::fromUtf8("共有 1 个文件需要更新!"));
    auto* list = w->findChild<QListWidget*>("List1");
    // Has to stop the test on a mismatch, because item(0) of an empty list is null.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "tavlen");
    EXPECT_TRUE(w->findChild<QPushButton*>("Command1")->isEnabled());
    // Comparing the whole vector also shows that the updater was started only once.
    EXPECT_EQ(handOver.started, std::vector<std::string>{app.file("tvupdate.exe")});
    EXPECT_EQ(appControl.endCalls, 1);
}

TEST_F(UpdateWindowViewTest, NothingDueClosesTheWindow) {
    // The local manifest already lists the remote versions.
    fs::copy_file(TAVLEN_SOURCE_DIR "/data/standin/update/update.xml", app.path() / "update.xml",
                  fs::copy_options::overwrite_existing);
    // Opened after the copy above, which replaces the 2.90 manifest the constructor wrote.
    auto w = Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 10000));
    // The label can still be read because w owns the window: closing hid it without destroying it.
    EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(),
              QString::fromUtf8("没有发现更新！当前为最新版本！"));
    EXPECT_TRUE(handOver.started.empty());
    EXPECT_EQ(appControl.endCalls, 0);
}

// The check the login loads hidden (frmLogin.jcgx).
class HiddenUpdateCheckTest : public UpdateWindowViewTest {
  protected:
    // Waits until the hidden window has closed itself or the program ends.
    bool Settles() {
        // Either outcome ends the wait, so the caller has to tell them apart by endCalls and the
        // window. With no check loaded, window() is null and this returns true at once, so load
        // one first.
        return QTest::qWaitFor([&] { return !check.window() || appControl.endCalls > 0; }, 15000);
    }
    // Counts the windows the factory below builds, which tells a reused window from a new one.
    int made = 0;
    // Being a member of the derived fixture, it is destroyed before the base's server, clock and
    // other parts that its windows are built from.
    HiddenUpdateCheck check{[this] {
        ++made;
        return Load();
    }};
};

TEST_F(HiddenUpdateCheckTest, ANewerFileHandsOverWithoutShowingTheWindow) {
    check.LoadUpdateCheck();
    ASSERT_NE(check.window(), nullptr);
    EXPECT_FALSE(check.window()->isVisible());
    check.LoadUpdateCheck();  // still loaded: not loaded again
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(Settles());
    EXPECT_EQ(handOver.started, std::vector<std::string>{app.file("tvupdate.exe")});
    EXPECT_EQ(appControl.endCalls, 1);
}

TEST_F(HiddenUpdateCheckTest, NothingDueClosesTheWindowAndTheProgramGoesOn) {
    fs::copy_file(TAVLEN_SOURCE_DIR "/data/standin/update/update.xml", app.path() / "update.xml",
                  fs::copy_options::overwrite_existing);
    check.LoadUpdateCheck();
    ASSERT_TRUE(Settles());
    EXPECT_EQ(check.window(), nullptr);
    EXPECT_TRUE(handOver.started.empty());
    EXPECT_EQ(appControl.endCalls, 0);
    // A later check (the login's "检查更新") loads the window anew.
    check.LoadUpdateCheck();
    EXPECT_EQ(made, 2);
}

TEST_F(HiddenUpdateCheckTest, AManifestThatCannotBeHadEndsTheCheckSilently) {
    // Replaces the address the constructor wrote, before the check is loaded.
    PointAt("/softupdate/missing.xml");
    check.LoadUpdateCheck();
    ASSERT_TRUE(Settles());
    EXPECT_EQ(check.window(), nullptr);
    // Settles() also returns true after a hand-over, so these two checks show that the failure
    // neither started the updater nor ended the program.
    EXPECT_TRUE(handOver.started.empty());
    EXPECT_EQ(appControl.endCalls, 0);
}

TEST(UpdateCheckFromTheLogin, TheLoginLoadsTheRootsHiddenCheck) {
    testing::ProgramFolder folder;
    testing::FakePrompt prompt;
    auto root = testing::OpenAppRoot(folder, prompt);
    // The root builds no update window until the login asks for one.
    EXPECT_EQ(root->updateCheck().window(), nullptr);
    root->login().controller().XPbutton3_Click();  // "检查更新", as the formal login does
    Frmupdate* loaded = root->updateCheck().window();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->isVisible());
    EXPECT_EQ(root->login().controller().view().Label1, "提示信息：更新检查完毕！正在等待登录！");
    // "题库软件更新" shows the loaded window while it waits, and a new one after that.
    auto shown = root->UpdateWindowToShow(nullptr);
    // The same object changes hands: the caller now owns the loaded window and the root's check
    // holds none.
    EXPECT_EQ(shown.get(), loaded);
    EXPECT_EQ(root->updateCheck().window(), nullptr);
    auto next = root->UpdateWindowToShow(nullptr);
    ASSERT_NE(next, nullptr);
    // The address comparison is sound because shown still keeps the first window alive, so a new
    // one cannot reuse its memory.
    EXPECT_NE(next.get(), loaded);
}

}  // namespace
}  // namespace tavlen::app

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/update/frmupdate.h"
#include "common/settings/edition_profile.h"
#include "support/fake_ui.h"
#include "support/standin.h"
#include "support/temp_dir.h"

namespace tavlen::app {
namespace {

namespace fs = std::filesystem;

// Records the updater's path and reports success in place of launching it.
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
        ::chmod(app.file("tvupdate.exe").c_str(), 0755);
        // The server member is built before this body runs, so its base URL is known. The
        // temporary stream closes with the statement, leaving the file complete for Open().
        std::ofstream(app.file("tvupdate.ini"))
            << "[set]\r\nycgxxmlfileadd=" << server.baseUrl()
            << "/softupdate/update.xml\r\nbdxmlfile=update.xml\r\n";
    }
    std::unique_ptr<Frmupdate> Open() {
        auto edition = Modty::InitEditionConstants(TAVLEN_SOURCE_DIR "/data");
        EXPECT_TRUE(edition.ok());
        // A failed edition read is reported above without stopping, so the key is taken only from
        // a good result.
        auto w = std::make_unique<Frmupdate>(shell::UpdateWindowParts{
            app.path().string(), edition.ok() ? edition->UpdatePublicKey : "", clock, pump,
            appControl, handOver});
        w->show();
        return w;
    }
    testing::StandinServer server;
    testing::TempDir app;
    testing::FakeClock clock;
    testing::FakeEventPump pump{clock};
    testing::FakeAppControl appControl;
    RecordingHandOver handOver;
};

TEST_F(UpdateWindowViewTest, TheDemoManifestHandsOverToTheShippedUpdater) {
    auto w = Open();
    EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(), QString::fromUtf8("正在搜索更新......"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->check().Decided(); }, 10000));
    EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(), QString::fromUtf8("共有 1 个文件需要更新!"));
    auto* list = w->findChild<QListWidget*>("List1");
    // Stops the test on a mismatch, as item(0) would be null in an empty list.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "tavlen");
    EXPECT_TRUE(w->findChild<QPushButton*>("Command1")->isEnabled());
    EXPECT_EQ(handOver.started, std::vector<std::string>{app.file("tvupdate.exe")});
    EXPECT_EQ(appControl.endCalls, 1);
}

TEST_F(UpdateWindowViewTest, NothingDueClosesTheWindow) {
    // The local manifest already lists the remote versions.
    fs::copy_file(TAVLEN_SOURCE_DIR "/data/standin/update/update.xml", app.path() / "update.xml",
                  fs::copy_options::overwrite_existing);
    // Must follow the copy, so the window finds the replaced manifest.
    auto w = Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 10000));
    EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(),
              QString::fromUtf8("没有发现更新！当前为最新版本！"));
    EXPECT_TRUE(handOver.started.empty());
    EXPECT_EQ(appControl.endCalls, 0);
}

}  // namespace
}  // namespace tavlen::app

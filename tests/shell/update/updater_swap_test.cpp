// Opening the mode chooser swaps in a delivered updater only when the signed manifest vouches
// for its bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/util/file_text.h"
#include "online/update/updater_files.h"
#include "platform/crypto/digest.h"
#include "shell/choosers/mode_chooser_controller.h"
#include "support/temp_dir.h"

namespace tavlen::shell {
namespace {

namespace fs = std::filesystem;

// The two scripts differ in their text, so reading the updater back tells which of them is in
// place.
const std::string kOld = "#!/bin/sh\necho old\n";
const std::string kDelivered = "#!/bin/sh\necho new\n";

class UpdaterSwapTest : public ::testing::Test {
  protected:
    UpdaterSwapTest() {
        Write("tvupdate.ini", "[set]\r\nbdxmlfile=local.xml\r\n");
        Write(online::kUpdaterFile, kOld);
        // The local manifest, signed by the maker, gives the digest of the delivered updater.
        const std::string xml =
            "<u><i/><n/><files><file path=\"tvupdate2.exe\" ver=\"2\" "
            "sha256=\"" +
            platform::crypto::Sha256Hex(kDelivered) + "\"/></files></u>";
        Write("local.xml", xml);
        Write("local.xml.sig", *platform::crypto::SignEd25519(key.privateKeyHex, xml));
        // Set to something other than None so that the check in OpenChooser proves Form_Load reset
        // it.
        session.studyMode = papers::StudyMode::BankTest;
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(app.file(name), std::ios::binary | std::ios::trunc) << text;
        ::chmod(app.file(name).c_str(), 0755);
    }
    std::string Read(const std::string& name) {
        // The marker keeps an absent or unreadable file apart from an empty one in the
        // expectations.
        return common::ReadFileBytes(app.file(name)).value_or("<missing>");
    }
    void OpenChooser() {
        // A new controller for each call stands for a new opening of the window; the session, the
        // key and the folder are shared between openings.
        Frmselect frm(session, {app.path().string(), key.publicKeyHex, log});
        frm.Form_Load();
        EXPECT_EQ(session.studyMode, papers::StudyMode::None);
    }

    testing::TempDir app;
    platform::log::Log log{app.file("tavlen.log")};
    // Initialised before the constructor's body runs, which signs the manifest with it. The tests
    // then pass the matching public half to the chooser.
    platform::crypto::Ed25519KeyPair key = *platform::crypto::NewEd25519KeyPair();
    papers::TestSession session;
};

TEST_F(UpdaterSwapTest, AGoodDeliveredUpdaterReplacesTheOldOne) {
    Write(online::kNewUpdaterFile, kDelivered);
    OpenChooser();
    // The content is compared, not just the file's presence, because an updater existed under this
    // name from the start.
    EXPECT_EQ(Read(online::kUpdaterFile), kDelivered);
    EXPECT_FALSE(fs::exists(app.file(online::kNewUpdaterFile)));
    // Opening it again with nothing delivered changes nothing.
    OpenChooser();
    EXPECT_EQ(Read(online::kUpdaterFile), kDelivered);
}

TEST_F(UpdaterSwapTest, ABadDeliveredUpdaterIsLeftAndNothingReplaced) {
    // The manifest and its signature remain valid here; what fails is the digest, as the appended
    // text changes the delivered bytes.
    const std::string tampered = kDelivered + "rm -rf ~\n";
    Write(online::kNewUpdaterFile, tampered);
    OpenChooser();
    EXPECT_EQ(Read(online::kUpdaterFile), kOld);
    // A refused file stays where it was, unchanged, and the log entry checked next is the trace
    // that the swap was turned down.
    EXPECT_EQ(Read(online::kNewUpdaterFile), tampered);
    EXPECT_NE(Read("tavlen.log").find("updater swap"), std::string::npos);
}

}  // namespace
}  // namespace tavlen::shell

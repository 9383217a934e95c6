/*
 * Checks how a new updater program takes the place of the installed one and is then started. A
 * file is opened against an expected SHA-256 digest, and that opened file, not its path, is handed
 * to the new process. The swap works inside one folder holding both updaters, and after each
 * failed swap the old one must still have its content. Short shell scripts stand in for the
 * programs.
 */
#include "online/update/updater_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/util/file_text.h"
#include "platform/crypto/digest.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace tavlen::online {
namespace {

namespace fs = std::filesystem;

class UpdaterFilesTest : public ::testing::Test {
  protected:
    // The stream is a temporary that closes at the end of its statement, so the content is written
    // before the mode is set. The separate chmod gives the exact mode, which creating the file
    // would not, as the umask applies there.
    std::string Put(const std::string& name, const std::string& content, mode_t mode = 0755) {
        const std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        ::chmod(path.c_str(), mode);
        return path;
    }
    std::string Content(const std::string& name) {
        return common::ReadFileBytes(dir.file(name)).value_or("<missing>");
    }
    testing::TempDir dir;
    const std::string oldUpdater = "#!/bin/sh\necho old\n";
    const std::string newUpdater = "#!/bin/sh\necho new\n";
};

TEST_F(UpdaterFilesTest, AFileIsTrustedOnlyWhenItMatchesItsDigest) {
    const std::string path = Put("tvupdate.exe", oldUpdater);
    EXPECT_TRUE(VerifiedFile::Open(path, platform::crypto::Sha256Hex(oldUpdater)));
    EXPECT_FALSE(VerifiedFile::Open(path, platform::crypto::Sha256Hex(newUpdater)));
    EXPECT_FALSE(VerifiedFile::Open(path, ""));
    EXPECT_FALSE(VerifiedFile::Open(dir.file("none"), platform::crypto::Sha256Hex(oldUpdater)));
    // A link is not followed, a file others may write is not trusted.
    fs::create_symlink(path, dir.file("link"));
    // The target passed with this same digest above, so the link alone causes the refusal.
    EXPECT_FALSE(VerifiedFile::Open(dir.file("link"), platform::crypto::Sha256Hex(oldUpdater)));
    const std::string open = Put("open.exe", oldUpdater, 0777);
    ::chmod(open.c_str(), 0777);
    EXPECT_FALSE(VerifiedFile::Open(open, platform::crypto::Sha256Hex(oldUpdater)));
}

TEST_F(UpdaterFilesTest, AGoodNewUpdaterReplacesTheOldOne) {
    Put(kUpdaterFile, oldUpdater);
    Put(kNewUpdaterFile, newUpdater);
    ASSERT_TRUE(SwapInNewUpdater(dir.path().string(), platform::crypto::Sha256Hex(newUpdater)));
    EXPECT_EQ(Content(kUpdaterFile), newUpdater);
    EXPECT_FALSE(fs::exists(dir.file(kNewUpdaterFile)));
    EXPECT_EQ(fs::status(dir.file(kUpdaterFile)).permissions() & fs::perms::owner_exec,
              fs::perms::owner_exec);
    // Only the updater is left: no staged copy stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(UpdaterFilesTest, ABadNewUpdaterReplacesNothing) {
    Put(kUpdaterFile, oldUpdater);
    Put(kNewUpdaterFile, newUpdater + "tampered");
    EXPECT_FALSE(SwapInNewUpdater(dir.path().string(), platform::crypto::Sha256Hex(newUpdater)));
    EXPECT_EQ(Content(kUpdaterFile), oldUpdater);
    EXPECT_EQ(Content(kNewUpdaterFile), newUpdater + "tampered");
    // With a new updater present, an empty digest is a refusal; the next test passes the same
    // empty digest with no new updater there and gets success.
    EXPECT_FALSE(SwapInNewUpdater(dir.path().string(), ""));
    EXPECT_EQ(Content(kUpdaterFile), oldUpdater);
}

TEST_F(UpdaterFilesTest, WithoutANewUpdaterNothingHappens) {
    Put(kUpdaterFile, oldUpdater);
    EXPECT_TRUE(SwapInNewUpdater(dir.path().string(), ""));
    EXPECT_EQ(Content(kUpdaterFile), oldUpdater);
}

TEST_F(UpdaterFilesTest, AFailedCopyLeavesTheOldUpdaterInPlace) {
    Put(kUpdaterFile, oldUpdater);
    Put(kNewUpdaterFile, newUpdater);
    testing::GiveToUnprivilegedUser(dir.path());
    ::chmod(dir.path().c_str(), 0555);  // no new file can be made beside them
    const std::string folder = dir.path().string();
    const std::string digest = platform::crypto::Sha256Hex(newUpdater);
    // Root is not bound by the folder's mode bits, so the swap has to run as another user for the
    // read-only folder to stop it. The lambda returns text only if the swap unexpectedly succeeds.
    EXPECT_EQ(testing::RunUnprivileged([&]() -> std::string {
                  return SwapInNewUpdater(folder, digest) ? "the swap did not fail" : "";
              }),
              "");
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(Content(kUpdaterFile), oldUpdater);
    EXPECT_EQ(Content(kNewUpdaterFile), newUpdater);
}

TEST_F(UpdaterFilesTest, TheHandOverRunsTheCheckedFile) {
    const std::string marker = dir.file("ran.txt");
    const std::string script = "#!/bin/sh\necho \"$@\" > \"" + marker + "\"\n";
    const std::string path = Put(kUpdaterFile, script);
    auto file = VerifiedFile::Open(path, platform::crypto::Sha256Hex(script));
    ASSERT_TRUE(file) << file.error();
    ProcessHandOver handOver;
    ASSERT_TRUE(handOver.Start(*file, {"--app-dir", "/some dir"}));
    // The started process runs on its own, so the test polls for its marker, at most 200 times 20
    // ms, about four seconds.
    for (int i = 0; i < 200 && !fs::exists(marker); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The shell creates the marker when it opens the redirection, before echo writes, so a marker
    // that exists may still be empty for a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Content("ran.txt"), "--app-dir /some dir\n");
}

TEST_F(UpdaterFilesTest, WriteFileReplacingLeavesNoStagedCopy) {
    Put("m.xml", "old");
    ASSERT_TRUE(WriteFileReplacing(dir.path().string(), "m.xml", "new"));
    EXPECT_EQ(Content("m.xml"), "new");
    // One entry means m.xml alone; a helper file left over from the replacement would raise the
    // count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tavlen::online

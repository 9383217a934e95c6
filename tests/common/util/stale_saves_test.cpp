#include "common/util/stale_saves.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace tavlen::common {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// The new files of saves that a kill left go; everything else in the folders stays.
TEST(StaleSavesTest, OnlyTheSavesThatAKillLeftAreRemoved) {
    TempDir dir;
    fs::create_directories(dir.path() / "download");
    struct Case {
        const char* file;
        bool removed;
    } cases[] = {
        {".tavlen-new.AbC123", true},
        {".xhqset.ini.x9Y8z7", true},
        {"download/.tavlen-new.Qq1234", true},
        {"xhqset.ini", false},
        {"tavlen.log", false},
        {".tavlen-new.AbC12", false},
        {".tavlen-new.AbC1234", false},
        {".tavlen-new.AbC_23", false},
        {".other.ini.AbC123", false},
        {"tavlen-new.AbC123", false},
        {"download/.xhqset.ini.AbC123", false},
        {"help/.tavlen-new.AbC123", false},
    };
    fs::create_directories(dir.path() / "help");
    for (const Case& c : cases) std::ofstream(dir.file(c.file)) << "x";
    // Not plain files: a folder and a link of a save's name, and the file the link names.
    fs::create_directories(dir.path() / ".tavlen-new.Dir123");
    fs::create_symlink(dir.file("tavlen.log"), dir.path() / ".tavlen-new.Lnk123");
    // A save under way holds its new file locked.
    const std::string busy = dir.file(".xhqset.ini.Busy12");
    std::ofstream(busy) << "x";
    const int held = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    platform::log::Log log(dir.file("tavlen.log"));
    common::RemoveStaleSaves(dir.path().string(), log);

    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir.file(c.file)), !c.removed) << c.file;
    EXPECT_TRUE(fs::is_directory(dir.path() / ".tavlen-new.Dir123"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / ".tavlen-new.Lnk123"));
    EXPECT_TRUE(fs::exists(busy));
    ::close(held);
    // Once the save has ended, its file would be gone or stale.
    common::RemoveStaleSaves(dir.path().string(), log);
    EXPECT_FALSE(fs::exists(busy));
}

}  // namespace
}  // namespace tavlen::common

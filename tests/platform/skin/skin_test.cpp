/*
 * Attaches skins written to a temporary directory and looks at what reaches the target. A skin
 * file may name a sheet file and carry its own style section; both end up in one string handed to
 * the target, while colours are kept for lookup by name. A refused file must leave the skin
 * attached before it in force.
 */
#include "platform/skin/skin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace tavlen::platform::skin {
namespace {

class SheetRecorder : public SkinTarget {
  public:
    std::vector<std::string> sheets;
    void ApplyStyleSheet(const std::string& s) override { sheets.push_back(s); }
};

void Write(const std::string& path, const std::string& text) {
    // Binary mode keeps the CRLF line ends of the test texts from being changed on Windows.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Skin, AttachAppliesSheetFileThenInlineSheetAndKeepsColours) {
    testing::TempDir dir;
    Write(dir.file("blue.qss"), "QDialog { background: #d6e4f5; }");
    Write(dir.file("blue.she"),
          "; blue\r\n[skin]\r\nname=蓝色\r\nsheet=blue.qss\r\n[colors]\r\ntabcmd = #D6E4F5\r\n"
          "[style]\r\nQPushButton { color: #123456; }\r\n");
    SheetRecorder target;
    Skin skin(target);
    ASSERT_TRUE(skin.SkinH_AttachEx(dir.file("blue.she"), "").ok());
    ASSERT_EQ(target.sheets.size(), 1u);
    // The sheet file has no line end, so one is put between it and the inline part, whose CRLF
    // becomes a plain newline.
    EXPECT_EQ(target.sheets[0],
              "QDialog { background: #d6e4f5; }\nQPushButton { color: #123456; }\n");
    EXPECT_EQ(skin.attached().name, "蓝色");
    EXPECT_EQ(skin.SkinH_GetColor("tabcmd"), 0xF5E4D6);  // &HBBGGRR
    EXPECT_EQ(skin.SkinH_GetColor("nothing"), std::nullopt);
}

TEST(Skin, BadFilesAreRefusedAndKeepTheAttachedSkin) {
    testing::TempDir dir;
    Write(dir.file("good.she"), "[colors]\ntabcmd=#000080\n");
    SheetRecorder target;
    Skin skin(target);
    ASSERT_TRUE(skin.SkinH_AttachEx(dir.file("good.she")).ok());

    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"[colors]\ntabcmd=blue\n", "line 2"},
        {"[colors]\ntabcmd=#12345\n", "line 2"},
        {"tabcmd=#123456\n", "line 1"},
        {"[palette]\n", "line 1"},
        {"[skin]\nsheet=../../etc/passwd\n", "line 2"},
        {"[skin]\nsheet=missing.qss\n", "missing.qss"},
    };
    for (const Case& c : cases) {
        // Opening for output empties the file, so each case replaces the one before it.
        Write(dir.file("bad.she"), c.text);
        Status s = skin.SkinH_AttachEx(dir.file("bad.she"));
        ASSERT_FALSE(s.ok()) << c.text;
        EXPECT_NE(s.error().find(c.problem), std::string::npos) << s.error();
    }
    EXPECT_FALSE(skin.SkinH_AttachEx(dir.file("none.she")).ok());
    EXPECT_EQ(skin.attachedFile(), dir.file("good.she"));
    // #000080 has only blue set, and blue is the high byte here.
    EXPECT_EQ(skin.SkinH_GetColor("tabcmd"), 0x800000);
    // good.she names no sheet, yet its attach made one call; the seven refusals added none.
    EXPECT_EQ(target.sheets.size(), 1u);
}

TEST(Skin, ShippedSkinsAllRead) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TAVLEN_SOURCE_DIR "/data/skin")) {
        if (entry.path().extension() != ".she") continue;
        ++count;
        Result<SkinFile> f = ReadSkinFile(entry.path().string());
        ASSERT_TRUE(f.ok()) << f.error();
        EXPECT_TRUE(f->colours.count("tabcmd")) << entry.path();
        EXPECT_FALSE(f->styleSheet.empty()) << entry.path();
    }
    // Without this an empty directory would pass.
    EXPECT_GE(count, 2);
}

}  // namespace
}  // namespace tavlen::platform::skin

// The skin chooser's choices: the skin attached, the settings written and the page colours.
#include "shell/skin/skin_chooser_controller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/settings/ini_file.h"
#include "support/fake_ui.h"
#include "support/program_folder.h"

namespace tavlen::shell {
namespace {

namespace fs = std::filesystem;

// Keeps the sheet of the latest call, since a later one overwrites it, so a test reads the style
// now in force rather than a history.
class SheetRecorder : public platform::skin::SkinTarget {
  public:
    std::string sheet;
    void ApplyStyleSheet(const std::string& s) override { sheet = s; }
};

class SkinChooserTest : public ::testing::Test {
  protected:
    SkinChooserTest() {
        // The skins are copied into the test's own folder because a test deletes one of them, and
        // the source tree must stay whole for the others.
        fs::copy(TAVLEN_SOURCE_DIR "/data/skin", folder.path("skin"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // Reads the file again on every call, so the expectations see what was written to disk and not
    // what a controller holds in memory.
    std::string Ini(const char* key) { return common::IniRead(folder.iniPath(), "xhqset", key); }

    // The members below take paths or references from the ones above them, so this order of
    // declaration has to stay.
    testing::ProgramFolder folder;
    testing::FakePrompt prompt;
    platform::log::Log log{folder.path("tavlen.log")};
    SheetRecorder sheets;
    platform::skin::Skin skin{sheets};
    pages::DisplaySettings display{folder.appPath(), prompt, log};
    SkinChooser chooser{{folder.appPath(), skin, display, prompt, log}};
};

TEST_F(SkinChooserTest, ButtonsApplyTheirSkinWhateverTheListShows) {
    // The setting is emptied and the file removed before Form_Load, because the list and the
    // caption are checked straight after it.
    ASSERT_TRUE(common::IniWrite(folder.iniPath(), "xhqset", "skinz", "").ok());
    fs::remove(folder.path("skin/dogmax.she"));
    chooser.Form_Load();
    EXPECT_EQ(chooser.state().caption, "选择皮肤");
    EXPECT_EQ(chooser.state().File1, std::vector<std::string>{"china.she"});
    chooser.Command3_Click();
    EXPECT_EQ(chooser.state().caption, "选择皮肤(当前皮肤：china.she)");
    EXPECT_NE(sheets.sheet.find("#a8322d"), std::string::npos);
    EXPECT_EQ(display.Look().backColor, "#F6E7D2");
    // "默认皮肤" is saved though its file is gone; the look stays and the colour with it.
    chooser.Command2_Click();
    EXPECT_EQ(Ini("skinz"), "dogmax.she");
    EXPECT_EQ(chooser.state().caption, "选择皮肤(当前皮肤：dogmax.she)");
    EXPECT_NE(sheets.sheet.find("#a8322d"), std::string::npos);
    // The comparison is exact, so the leading blank belongs to the saved value.
    EXPECT_EQ(Ini("color"), " 13821942");
    EXPECT_EQ(display.Look().fontColor, "#000000");
    EXPECT_TRUE(prompt.messages.empty());
    chooser.Command1_Click();
    EXPECT_TRUE(chooser.state().unloaded);
}

TEST_F(SkinChooserTest, OnlyAFileOfTheListIsApplied) {
    chooser.Form_Load();
    // A climbing path, an absolute path, a name with no file and an empty name are each absent
    // from the list, so a click on them must change neither the setting nor the skin.
    for (const char* name : {"../skin/china.she", "/etc/passwd", "missing.she", ""}) {
        chooser.File1_Click(name);
    }
    EXPECT_EQ(Ini("skinz"), "china.she");  // as shipped
    // Loading the form attaches nothing by itself, so an empty name here also shows that none of
    // the clicks got through.
    EXPECT_EQ(skin.attachedFile(), "");
    chooser.File1_Click("dogmax.she");
    EXPECT_EQ(Ini("skinz"), "dogmax.she");
    EXPECT_EQ(display.Look().backColor, "#DCE6F2");
}

}  // namespace
}  // namespace tavlen::shell

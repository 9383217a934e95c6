/*
 * Checks how display settings are read from the ini file, changed by the dialog's event methods,
 * saved, previewed and applied by the display commands. DisplaySettings loads the file on first
 * use and then answers Look() from memory, so tests compare Look() with the running state and
 * Ini() with what reached the disk. The two can differ on purpose, for example after a scheme
 * click or a failed save. A value meant for the load must be written before the first call that
 * uses the settings. Each test gets its own program folder, prompt and log from the fixture.
 */
#include "pages/display/display_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/settings/ini_file.h"
#include "page_query.h"
#include "pages/display/colour_numbers.h"
#include "pages/display/display_commands.h"
#include "support/browser/headless_browser.h"
#include "support/fake_ui.h"
#include "support/program_folder.h"

namespace tavlen::pages {
namespace {

// Answers the colour dialog with a fixed pick and records the colour the dialog was asked to start
// from.
class ScriptedColour : public ColourChooser {
  public:
    explicit ScriptedColour(std::int64_t pick) : pick_(pick) {}
    std::int64_t ChooseColour(std::int64_t start) override {
        started = start;
        return pick_;
    }
    // No colour used here is negative, so -1 still standing means the dialog was not opened.
    std::int64_t started = -1;

  private:
    std::int64_t pick_;
};

class DisplaySettingsTest : public ::testing::Test {
  protected:
    // Reads the file anew on each call and keeps leading blanks, so the tests can tell " 0" from
    // "0".
    std::string Ini(const std::string& key) {
        return common::IniRead(folder.iniPath(), "xhqset", key);
    }
    void SetIni(const std::string& key, const std::string& value) {
        // A fatal assertion leaves only this helper, not the test that called it. Callers that
        // must stop on a failure wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(common::IniWrite(folder.iniPath(), "xhqset", key, value).ok());
    }
    // Declaration order matters: log and display take their paths from folder, and display is also
    // given prompt and log, so it comes last and is destroyed first.
    testing::ProgramFolder folder;
    testing::FakePrompt prompt;
    platform::log::Log log{folder.appPath() + "/" + platform::log::kLogFileName};
    DisplaySettings display{folder.appPath(), prompt, log};
};

TEST(WebColor, LowTwentyFourBitsAsRgb) {
    // The lowest byte is red and the third is blue, the reverse of the web order. 10447616 is
    // 0x9F6B00, which gives "#006B9F". Higher bits are ignored: 42539269 is 0x2891905 and gives
    // "#051989".
    EXPECT_EQ(WebColor(255), "#FF0000");
    EXPECT_EQ(WebColor(0), "#000000");
    EXPECT_EQ(WebColor(16777215), "#FFFFFF");
    EXPECT_EQ(WebColor(10447616), "#006B9F");
    EXPECT_EQ(WebColor(42539269), "#051989");
    EXPECT_EQ(WebColor(-1), "#FFFFFF");
    // A leading blank is skipped when reading, and the second argument is the result for empty
    // text.
    EXPECT_EQ(ColourNumberValue(" 16382457", 7), 16382457);
    EXPECT_EQ(ColourNumberValue("15461355", 7), 15461355);
    EXPECT_EQ(ColourNumberValue("", 7), 7);
    EXPECT_EQ(BlankPrefixedNumber(32896), " 32896");
}

TEST(WebColor, TheTenSchemesAndTheirPageColours) {
    const struct {
        const char* name;
        const char* background;
        const char* text;
    } expected[] = {
        {"界面方案01", "#006B9F", "#EBEBEB"}, {"界面方案02", "#C0C0C0", "#000000"},
        {"界面方案03", "#FFFFFF", "#000000"}, {"界面方案04", "#CEEFFF", "#000000"},
        {"界面方案05", "#808000", "#00FF00"}, {"界面方案06", "#808040", "#000000"},
        {"界面方案07", "#004040", "#FFFFFF"}, {"界面方案08", "#9F9F9F", "#000000"},
        {"界面方案09", "#016969", "#000000"}, {"界面方案10", "#051989", "#2DA8B4"},
    };
    const auto& schemes = ColourSchemes();
    // This has to stop the test on a mismatch, because the loop indexes expected by the size of
    // schemes.
    ASSERT_EQ(std::size(expected), schemes.size());
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(schemes[i].name, expected[i].name);
        EXPECT_EQ(WebColor(schemes[i].background), expected[i].background);
        EXPECT_EQ(WebColor(schemes[i].text), expected[i].text);
    }
    EXPECT_EQ(schemes[9].background, 42539269);  // wider than 24 bits, stored unchanged
}

TEST_F(DisplaySettingsTest, FirstReadLoadsTheShippedSettings) {
    EXPECT_FALSE(display.loaded());
    PageLook look = display.Look();
    EXPECT_TRUE(display.loaded());
    EXPECT_EQ(look.face, "微软雅黑");
    EXPECT_EQ(look.size, "3");
    EXPECT_EQ(look.backColor, WebColor(16382457));  // "color= 16382457": the leading blank
    EXPECT_EQ(look.fontColor, "#000000");
    EXPECT_EQ(look.backgroundImage, "");
    // The swatch holds the raw number, while Look() returns the web form of the same colour.
    EXPECT_EQ(display.controls().backSwatch, 16382457);
}

TEST_F(DisplaySettingsTest, AbsentKeysGiveTheDefaults) {
    // An empty value stands for an absent key here. The size becomes "0", which the load does not
    // raise to the size bar's minimum of 2.
    for (const char* key : {"color", "ztcolor", "Bmin", "font", "bjtp"}) SetIni(key, "");
    PageLook look = display.Look();
    EXPECT_EQ(look.backColor, "#FFFFFF");
    EXPECT_EQ(look.fontColor, "#000000");
    EXPECT_EQ(look.size, "0");
    EXPECT_EQ(look.face, "");
}

TEST_F(DisplaySettingsTest, PreviewWithoutFaceOrSampleRows) {
    auto work = folder.OpenWork();
    platform::browser::HeadlessBrowser preview;
    display.SetPreview(&preview, &work, nullptr);
    // The face has to be cleared before Look() below, since that call does the one load.
    ASSERT_NO_FATAL_FAILURE(SetIni("font", ""));
    display.Look();  // the load: without a face the preview is not drawn
    EXPECT_EQ(preview.pagesWritten(), 0);

    display.Combo2_Click("宋体");  // 界面 is empty: the banner only
    ASSERT_EQ(preview.pagesWritten(), 1);
    EXPECT_EQ(testing::TextOf(testing::FirstElement(preview, "body")), "试题界面调整");
    // Answer boxes are input elements, so none on the page means that no sample question was
    // drawn.
    EXPECT_TRUE(testing::AllElements(preview, "input").empty());
}

TEST_F(DisplaySettingsTest, SizeBarBelowTwoGivesTwo) {
    // The minimum applies both to the value in memory and to the one saved; 7 passes unchanged.
    for (int v : {0, 1}) {
        display.fontsizea_Change(v);
        EXPECT_EQ(display.Look().size, "2");
        EXPECT_EQ(Ini("Bmin"), "2");
    }
    display.fontsizea_Change(7);
    EXPECT_EQ(Ini("Bmin"), "7");
}

TEST_F(DisplaySettingsTest, SchemeFiveWritesBlankPrefixedNumbersAndClearsThePictureForTheRun) {
    ASSERT_NO_FATAL_FAILURE(SetIni("bjtp", "/pics/a.jpg"));
    // Loads the picture path into memory first, so that its absence later is the work of the
    // scheme click.
    display.Look();
    display.ComboBOX1_Click("界面方案05");
    // 32896 is 0x8080, red and green at 80 and no blue, hence "#808000" below. The file gets the
    // number with a leading blank.
    EXPECT_EQ(Ini("color"), " 32896");
    EXPECT_EQ(Ini("ztcolor"), " 65280");
    // The scheme clears the picture in memory only, so the saved path is still there for the next
    // load.
    EXPECT_EQ(Ini("bjtp"), "/pics/a.jpg");
    PageLook look = display.Look();
    EXPECT_EQ(look.backColor, "#808000");
    EXPECT_EQ(look.fontColor, "#00FF00");
    EXPECT_EQ(look.backgroundImage, "");
    EXPECT_EQ(display.controls().backSwatch, 16382457);  // the swatches stay

    display.ComboBOX1_Click("界面方案一");  // not a scheme: nothing changes
    EXPECT_EQ(display.Look().backColor, "#808000");
}

TEST_F(DisplaySettingsTest, ColourEqualToTheOtherIsRefused) {
    // The pick equals the background just loaded. The refusal must leave memory, swatch and file
    // as they were.
    ScriptedColour sameAsBack(16382457);
    display.Label2_Click(sameAsBack);
    EXPECT_EQ(sameAsBack.started, 0);  // the numeric value of " 0"
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], "背景与字体颜色不能相同！");
    EXPECT_EQ(display.Look().fontColor, "#000000");
    EXPECT_EQ(display.controls().textSwatch, 0);
    EXPECT_EQ(Ini("ztcolor"), " 0");

    // A number too large for a colour in the settings file starts the dialog at black.
    ASSERT_NO_FATAL_FAILURE(SetIni("color", " 9e99"));
    ScriptedColour fromCorrupt(65280);
    display.Label1_Click(fromCorrupt);
    EXPECT_EQ(fromCorrupt.started, 0);
    EXPECT_EQ(Ini("color"), " 65280");

    // 255 differs from the new background 65280, so it is accepted and the message count stays at
    // one.
    ScriptedColour red(255);
    display.Label2_Click(red);
    EXPECT_EQ(display.Look().fontColor, "#FF0000");
    EXPECT_EQ(Ini("ztcolor"), " 255");
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(DisplaySettingsTest, PictureChoiceAndTheNoPictureBox) {
    // The click passes a bare file name; the picture folder is put in front, and the full path is
    // both used and saved.
    display.File1_Click("sky.jpg");
    EXPECT_EQ(display.Look().backgroundImage, folder.appPath() + "/help/tkcsimg/bjimg/sky.jpg");
    EXPECT_EQ(Ini("bjtp"), folder.appPath() + "/help/tkcsimg/bjimg/sky.jpg");
    display.CheckBox1_Click(true);
    EXPECT_EQ(display.Look().backgroundImage, "");
    EXPECT_EQ(Ini("bjtp"), "");
    // The box is still ticked, so a later choice does not bring a picture back.
    display.File1_Click("sky.jpg");
    EXPECT_EQ(display.Look().backgroundImage, "");
}

TEST_F(DisplaySettingsTest, DialogDefaultsAndCommandDefaultsDifferInTheFace) {
    display.XPButton2_Click();
    EXPECT_EQ(Ini("font"), "宋体");
    EXPECT_EQ(Ini("Bmin"), "3");
    // The dialog's defaults are saved without the leading blank that a scheme click writes.
    EXPECT_EQ(Ini("color"), "10447616");
    EXPECT_EQ(Ini("ztcolor"), "15461355");
    EXPECT_EQ(display.Look().backColor, "#006B9F");
    EXPECT_EQ(display.Look().fontColor, "#EBEBEB");

    // Moves the colours away from the defaults first; otherwise the checks below would pass even
    // if the command left them alone.
    display.ComboBOX1_Click("界面方案02");
    display.ApplyCommandDefaults();
    EXPECT_EQ(Ini("font"), "微软雅黑");
    EXPECT_EQ(Ini("color"), "10447616");
    EXPECT_EQ(display.Look().face, "微软雅黑");
    EXPECT_EQ(display.Look().backColor, "#006B9F");
}

// A settings file that cannot be written keeps the change for the run and says so once per
// command, whatever the number of keys the command writes.
TEST_F(DisplaySettingsTest, ASettingsFileThatCannotBeWrittenIsReportedOncePerCommand) {
    // Loads the settings while the file can still be read.
    display.Look();
    std::filesystem::remove(folder.iniPath());
    std::filesystem::create_directory(folder.iniPath());  // no file can replace it

    // This command writes at least four keys, font, Bmin, color and ztcolor, yet one message is
    // expected.
    display.XPButton2_Click();
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{"显示设置未能保存到xhqset.ini！本次运行中仍然有效。"});
    EXPECT_EQ(display.Look().backColor, "#006B9F");

    display.Combo2_Click("黑体");
    // The report is made for each command, not once for the run, so a second failed command adds a
    // second message.
    EXPECT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(display.Look().face, "黑体");
}

TEST_F(DisplaySettingsTest, PreviewShowsTheFirstSampleQuestion) {
    auto work = folder.OpenWork();
    // Question 2 is inserted before question 1, so the preview must choose by number and not by
    // order of insertion. The answer "BD" decides which boxes are ticked.
    ASSERT_TRUE(work.Execute("insert into 界面 (题号, 单多判, 题目, 选项A, 选项B, 选项C, 选项D, "
                             "选项E, 正确项) values (2, '单项选择题', '后一题', 'a', 'b', 'c', "
                             "'d', '', 'A'), (1, '多项选择题', '样题<script>x()</script>', "
                             "'甲', '乙', '丙', '丁', '戊', 'BD')")
                    .ok());
    platform::browser::HeadlessBrowser preview;
    display.SetPreview(&preview, &work, nullptr);
    display.ztzh();  // the first use loads the settings, which draws the preview as well
    ASSERT_EQ(preview.pagesWritten(), 2);
    std::string text = testing::TextOf(testing::FirstElement(preview, "body"));
    EXPECT_NE(text.find("试题界面调整"), std::string::npos);
    // The title and the type must touch, which shows that the script element in the title was
    // removed together with its content.
    EXPECT_NE(text.find("样题[多项选择题]"), std::string::npos);
    EXPECT_EQ(text.find("后一题"), std::string::npos);
    EXPECT_EQ(testing::AllElements(preview, "script").size(), 1u);  // the page script only
    EXPECT_EQ(preview.ElementChecked("ID_1_B@1"), true);
    EXPECT_EQ(preview.ElementChecked("ID_1_A@1"), false);
    EXPECT_EQ(preview.ElementChecked("ID_1_E@1"), false);

    display.fontsizea_Change(5);  // every change redraws
    EXPECT_EQ(preview.pagesWritten(), 3);
}

// Records the question numbers it is asked to show, so both the number and the count of redraws
// can be checked.
class FakeMainPage : public papers::QuestionView {
  public:
    void ShowQuestion(int n) override { shown.push_back(n); }
    std::vector<int> shown;
};

class FakeReviewPage : public ReviewPageView {
  public:
    void Redraw(int n) override { shown.push_back(n); }
    std::vector<int> shown;
};

TEST_F(DisplaySettingsTest, DisplayCommandsActOnlyWhileATestRuns) {
    papers::TestSession session;
    AnswerShowOptions options;
    FakeMainPage main;
    FakeReviewPage review;
    DisplayCommands commands(session, display, options, main);
    commands.SetReviewPage(&review);

    // With the review window open, the missing redraws below can only come from the fact that no
    // test runs.
    session.reviewWindowOpen = true;
    // Pointers to members let one body check all four commands. Resetting the face each time
    // matters: the command defaults would change it to 微软雅黑, so 宋体 proves they were not applied.
    for (auto command : {&DisplayCommands::ct, &DisplayCommands::ct2, &DisplayCommands::jmfa1,
                         &DisplayCommands::jmfafz}) {
        display.XPButton2_Click();  // the dialog's defaults: face 宋体
        (commands.*command)();
        EXPECT_TRUE(main.shown.empty());
        EXPECT_TRUE(review.shown.empty());
        EXPECT_FALSE(options.autoShow);
        EXPECT_FALSE(options.manualShow);
        EXPECT_EQ(Ini("font"), "宋体");
        EXPECT_EQ(display.Look().face, "宋体");
    }
    session.reviewWindowOpen = false;

    session.strip.startEnabled = false;  // a test runs
    // The session holds the question number both as a number and as text; the two are kept equal
    // here, so both pages are expected to show 4.
    session.mainQuestionNumber = 4;
    session.questionNumberText = "4";
    commands.ct2();
    EXPECT_TRUE(options.autoShow);
    EXPECT_EQ(main.shown, std::vector<int>{4});
    EXPECT_TRUE(review.shown.empty());  // the review window is closed

    session.reviewWindowOpen = true;
    // The two show options exclude each other: ct sets manualShow and clears the autoShow left by
    // ct2. It also redraws the main page, which brings that count to two.
    commands.ct();
    EXPECT_TRUE(options.manualShow);
    EXPECT_FALSE(options.autoShow);
    EXPECT_EQ(review.shown, std::vector<int>{4});

    display.XPButton2_Click();
    // Redraws the main page only: its count goes from two to three, while the review page stays at
    // one although its window is open.
    commands.jmfa1();
    EXPECT_EQ(Ini("font"), "微软雅黑");
    EXPECT_EQ(main.shown.size(), 3u);
    EXPECT_EQ(review.shown.size(), 1u);
    display.XPButton2_Click();
    commands.jmfafz();  // the review page only
    EXPECT_EQ(Ini("font"), "微软雅黑");
    EXPECT_EQ(main.shown.size(), 3u);
    EXPECT_EQ(review.shown, (std::vector<int>{4, 4}));
}

}  // namespace
}  // namespace tavlen::pages

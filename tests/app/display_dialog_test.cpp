/*
 * Checks the display settings dialog through its accessors, by emitting signals, setting values
 * and calling click() instead of sending mouse and key events. The fixture stores one sample
 * question, opens the application root, scripts the colour chooser and shows the root's dialog.
 * Each change is followed from the control to the ini file and, for the schemes and the defaults,
 * on to the preview page.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/browser/web_page_browser.h"
#include "app/display/frmzhzt.h"
#include "app/support/app_fixture.h"
#include "common/settings/ini_file.h"

namespace tavlen::app {
namespace {

class ScriptedColour : public pages::ColourChooser {
  public:
    // Holds the colour with red in the lowest byte: 255 means #ff0000.
    std::int64_t pick = 0;
    std::int64_t ChooseColour(std::int64_t) override { return pick; }
};

class DisplayDialogTest : public ::testing::Test {
  protected:
    DisplayDialogTest() {
        (void)work.Execute(
            "insert into 界面 (题号, 单多判, 题目, 选项A, 选项B, 选项C, 选项D, 正确项) values "
            "(1, '单项选择题', '样题一', '甲', '乙', '丙', '丁', 'C')");
        dialog.SetColourChooser(&colours);
        dialog.show();
    }
    std::string Ini(const std::string& key) {
        return modini::IniRead(folder.iniPath(), "xhqset", key);
    }
    std::string Preview(const QString& expression) {
        // The answer is optional; a missing one becomes a text that no expected value equals, so
        // the comparison fails readably.
        auto v = dialog.preview().Evaluate(expression);
        return v ? v->toString().toStdString() : "<no answer>";
    }

    testing::ProgramFolder folder;
    testing::FakePrompt prompt;
    // Built after the folder and the prompt it uses, and before the references below that point
    // into it.
    std::unique_ptr<AppRoot> root = testing::OpenAppRoot(folder, prompt);
    db::Database& work = root->databases().work;
    papers::TestSession& session = root->core().session();
    pages::DisplaySettings& settings = root->core().display();
    ScriptedColour colours;
    Frmzhzt& dialog = root->displayDialog();
};

TEST_F(DisplayDialogTest, ShowsTheSettingsAndThePreview) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "试题界面调整      ");
    EXPECT_EQ(dialog.faceBox()->currentText().toStdString(), "微软雅黑");
    EXPECT_EQ(dialog.sizeBox()->text().toStdString(), "3");
    EXPECT_EQ(dialog.schemeBox()->currentText().toStdString(), "界面方案一");
    EXPECT_EQ(dialog.schemeBox()->count(), 10);
    std::string text = Preview(QStringLiteral("document.body.innerText"));
    EXPECT_NE(text.find("试题界面调整"), std::string::npos) << text;
    EXPECT_NE(text.find("样题一[单项选择题]"), std::string::npos) << text;
    EXPECT_EQ(Preview(QStringLiteral("String(document.getElementById('ID_1_C@1').checked)")),
              "true");
}

TEST_F(DisplayDialogTest, SchemeSizeAndColourChoices) {
    // Qt sends textActivated for a user's choice and not for a change made by code, so the test
    // emits it itself. The box's own current item does not move.
    emit dialog.schemeBox()->textActivated(QStringLiteral("界面方案05"));
    EXPECT_EQ(Ini("color"), " 32896");
    EXPECT_EQ(Ini("ztcolor"), " 65280");
    // 32896 is hex 8080, so red and green are 80 and blue is 0.
    EXPECT_EQ(Preview(QStringLiteral("document.body.getAttribute('bgcolor')")), "#808000");

    // A changed value emits valueChanged, which is also what a moved slider does.
    dialog.sizeBar()->setValue(1);
    EXPECT_EQ(dialog.sizeBox()->text().toStdString(), "2");
    EXPECT_EQ(Ini("Bmin"), "2");

    colours.pick = 32896;  // the background colour chosen again as the text colour
    dialog.textSwatch()->click();
    // The message is indexed next, so a missing one has to end the test here.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], "背景与字体颜色不能相同！");
    colours.pick = 255;
    dialog.backSwatch()->click();
    EXPECT_EQ(Ini("color"), " 255");
    EXPECT_NE(dialog.backSwatch()->styleSheet().indexOf(QStringLiteral("#ff0000")), -1);

    dialog.defaultsButton()->click();
    EXPECT_EQ(Ini("font"), "宋体");
    EXPECT_EQ(dialog.faceBox()->currentText().toStdString(), "宋体");
    EXPECT_EQ(Preview(QStringLiteral("document.body.getAttribute('bgcolor')")), "#006B9F");
}

TEST_F(DisplayDialogTest, CloseHidesAndMarksTheViewChanged) {
    session.paperViewCurrent = true;
    settings.File1_Click("sky.jpg");
    // Proves that a picture was stored; otherwise the empty value after the tick would show
    // nothing.
    ASSERT_NE(Ini("bjtp"), "");
    // setChecked emits toggled only when the state really changes, so the box must have been clear
    // before.
    dialog.noPictureBox()->setChecked(true);  // the box clears the stored picture
    EXPECT_EQ(Ini("bjtp"), "");
    dialog.closeButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(session.paperViewCurrent);
    EXPECT_TRUE(settings.loaded());  // the settings stay for the run
}

}  // namespace
}  // namespace tavlen::app

/*
 * Operates the display settings dialog as a user does, with key presses and mouse clicks on
 * controls found by object name. The fixture lays down one background picture and one sample
 * question, opens the application root on that folder and shows the root's own dialog. A choice is
 * then checked where it leaves a trace: in the ini file, in the controls, in the DOM of the
 * preview page or in the recorded prompts. The picture must exist before the dialog is created.
 */
#include "app/display/display_settings_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>

#include "app/browser/web_page_browser.h"
#include "app/support/app_fixture.h"
#include "common/settings/ini_file.h"

namespace tavlen::app {
namespace {

class ScriptedColour : public pages::ColourChooser {
  public:
    // The colour is a number with red in the lowest byte, so 255 is #ff0000 and 32896 (hex 8080)
    // is #808000.
    std::int64_t pick = 0;
    std::int64_t ChooseColour(std::int64_t) override { return pick; }
};

// A background picture in the dialog's picture folder.
bool LayPicture(const testing::ProgramFolder& folder, const std::string& name) {
    std::filesystem::create_directories(folder.path("help/tkcsimg/bjimg"));
    // The stream converts to false when the file could not be opened. Six header bytes are enough
    // here, because the tests need the name in the list and not an image.
    return static_cast<bool>(std::ofstream(folder.path("help/tkcsimg/bjimg/" + name)) << "GIF89a");
}

class DisplayDialogTest : public ::testing::Test {
  protected:
    DisplayDialogTest() {
        (void)work.Execute(
            "insert into 界面 (题号, 单多判, 题目, 选项A, 选项B, 选项C, 选项D, 正确项) values "
            "(1, '单项选择题', '样题一', '甲', '乙', '丙', '丁', 'C')");
        dialog.SetColourChooser(&colours);
        dialog.show();
    }
    // Reads the file itself and not the settings object, so a choice that was applied but not
    // saved is noticed.
    std::string Ini(const std::string& key) {
        return common::IniRead(folder.iniPath(), "xhqset", key);
    }
    // The dialog's control `name`; a missing one fails the test where it is used.
    template <typename W>
    W* Control(const char* name) {
        auto* control = dialog.findChild<W*>(QString::fromLatin1(name));
        // EXPECT is used because ASSERT cannot return from a function with a result. The caller
        // still gets null, which Click and Text check before use.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void Click(const char* name) {
        if (auto* button = Control<QAbstractButton>(name))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    QString Text(const char* name) {
        if (auto* box = Control<QComboBox>(name)) return box->currentText();
        return QStringLiteral("<none>");
    }
    std::string Preview(const QString& expression) {
        auto v = dialog.preview().Evaluate(expression);
        // A script that gave no result stays distinguishable from one that gave an empty string.
        return v ? v->toString().toStdString() : "<no answer>";
    }

    testing::ProgramFolder folder;
    testing::FakePrompt prompt;
    bool pictureLaid = LayPicture(folder, "sky.jpg");  // before the dialog lists the pictures
    // Opening needs the folder, prompt and picture above. The references below point into this
    // root, so it must stay open for the whole test.
    std::unique_ptr<AppRoot> root = testing::OpenAppRoot(folder, prompt);
    platform::db::Database& work = root->databases().work;
    papers::TestSession& session = root->core().session();
    pages::DisplaySettings& settings = root->core().display();
    ScriptedColour colours;
    Frmzhzt& dialog = root->displayDialog();
};

TEST_F(DisplayDialogTest, ShowsTheSettingsAndThePreview) {
    EXPECT_EQ(dialog.objectName(), "Frmzhzt");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "试题界面调整      ");
    EXPECT_EQ(Text("Combo2"), "微软雅黑");
    EXPECT_EQ(Control<QLineEdit>("Txtfont")->text(), "3");
    EXPECT_EQ(Text("ComboBOX1"), "界面方案一");
    EXPECT_EQ(Control<QComboBox>("ComboBOX1")->count(), 10);
    EXPECT_EQ(Control<QLabel>("Label3")->text(), "试题背景图片选择：");
    std::string text = Preview(QStringLiteral("document.body.innerText"));
    EXPECT_NE(text.find("试题界面调整"), std::string::npos) << text;
    EXPECT_NE(text.find("样题一[单项选择题]"), std::string::npos) << text;
    // Option C is ticked in the preview because the sample row names C as its correct answer.
    EXPECT_EQ(Preview(QStringLiteral("String(document.getElementById('ID_1_C@1').checked)")),
              "true");
    EXPECT_EQ(Control<QWebEngineView>("WebBrowser1")->title(), "考试");
}

TEST_F(DisplayDialogTest, SchemeSizeAndColourChoices) {
    // The arrow key walks the scheme list from "界面方案01", applying each scheme it reaches.
    auto* schemes = Control<QComboBox>("ComboBOX1");
    for (int i = 0; i < 4; ++i) QTest::keyClick(schemes, Qt::Key_Down);
    // Four steps down from 01 reach 05. The item under the current index is compared, since the
    // text shown at the start is spelled differently, as "界面方案一".
    EXPECT_EQ(schemes->itemText(schemes->currentIndex()), "界面方案05");
    EXPECT_EQ(Ini("color"), " 32896");
    EXPECT_EQ(Ini("ztcolor"), " 65280");
    // The stored 32896 is hex 008080 in blue, green, red order; turned round for HTML it becomes
    // #808000.
    EXPECT_EQ(Preview(QStringLiteral("document.body.getAttribute('bgcolor')")), "#808000");

    // One click on the bar's right arrow moves it from 0 to 1.
    auto* sizeBar = Control<QScrollBar>("fontsizea");
    // The click lands four pixels from the right edge, at half height, to hit the arrow and not
    // the track or the slider.
    QTest::mouseClick(sizeBar, Qt::LeftButton, {},
                      QPoint(sizeBar->width() - 4, sizeBar->height() / 2));
    EXPECT_EQ(sizeBar->value(), 1);
    // The size runs against the bar: at 0 the box showed 3, at 1 it shows 2.
    EXPECT_EQ(Control<QLineEdit>("Txtfont")->text(), "2");
    EXPECT_EQ(Ini("Bmin"), "2");

    colours.pick = 32896;  // the background colour chosen again as the text colour
    Click("Label2");
    // Stops here when no message came, because the next line reads the first one.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], "背景与字体颜色不能相同！");
    colours.pick = 255;
    Click("Label1");
    EXPECT_EQ(Ini("color"), " 255");
    EXPECT_NE(Control<QPushButton>("Label1")->styleSheet().indexOf(QStringLiteral("#ff0000")), -1);

    Click("XPButton2");
    EXPECT_EQ(Ini("font"), "宋体");
    EXPECT_EQ(Text("Combo2"), "宋体");
    EXPECT_EQ(Preview(QStringLiteral("document.body.getAttribute('bgcolor')")), "#006B9F");
}

TEST_F(DisplayDialogTest, CloseHidesAndMarksTheViewChanged) {
    // Starts as true so that the false after closing can only come from the close.
    session.paperViewCurrent = true;
    auto* pictures = Control<QListWidget>("File1");
    // Without the picture the list could be empty, and this names that cause before the count is
    // checked.
    ASSERT_TRUE(pictureLaid);
    ASSERT_GT(pictures->count(), 0);
    QListWidgetItem* first = pictures->item(0);
    // List items are not widgets, so the click goes to the viewport at the centre of the item's
    // rectangle.
    QTest::mouseClick(pictures->viewport(), Qt::LeftButton, {},
                      pictures->visualItemRect(first).center());
    EXPECT_EQ(Ini("bjtp"), settings.controls().pictureFolder + "/" + first->text().toStdString());
    auto* noPicture = Control<QCheckBox>("CheckBox1");
    // The box's indicator sits at its left end; the tick clears the stored picture.
    QTest::mouseClick(noPicture, Qt::LeftButton, {}, QPoint(6, noPicture->height() / 2));
    EXPECT_TRUE(noPicture->isChecked());
    EXPECT_EQ(Ini("bjtp"), "");
    Click("XPButton1");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(session.paperViewCurrent);
    EXPECT_TRUE(settings.loaded());  // the settings stay for the run
}

}  // namespace
}  // namespace tavlen::app

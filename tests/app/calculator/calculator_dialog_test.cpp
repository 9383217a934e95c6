/*
 * Presses the calculator's buttons by object name with simulated mouse clicks and reads the result
 * from its labels. The fixture hands the dialog a clipboard that counts its clears and a scripted
 * random source, then shows it, so each test starts with a fresh calculator. The last test instead
 * opens two calculators from one application root to show that they keep separate values.
 */
#include "app/calculator/calculator_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "app/support/app_fixture.h"
#include "support/scripted_random.h"

namespace tavlen::app {
namespace {

class CountingClipboard : public shell::CalculatorClipboard {
  public:
    void Clear() override { ++clears; }
    int clears = 0;
};

class CalculatorDialogTest : public ::testing::Test {
  protected:
    CalculatorDialogTest() { dialog.show(); }
    void Click(const char* name) {
        auto* button = dialog.findChild<QPushButton*>(name);
        // A failed ASSERT leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString Label(const char* name) {
        auto* label = dialog.findChild<QLabel*>(name);
        return label ? label->text() : QString("<none>");
    }
    // The dialog is built from the two members above it, so they must be declared first; they are
    // then also destroyed after it.
    CountingClipboard clipboard;
    testing::ScriptedRandomSource random;
    Frmjsq dialog{clipboard, random};
};

TEST_F(CalculatorDialogTest, KeysClickedShowTheirResult) {
    EXPECT_EQ(Label("Label2"), "0.");
    // The keys are worked from left to right: 2 + 3 = 5, then 5 × 4 = 20. Multiplying first would
    // give 14.
    for (const char* key : {"Command1(2)", "Command2(0)", "Command1(3)", "Command2(3)",
                            "Command1(4)", "Command2(4)"}) {
        ASSERT_NO_FATAL_FAILURE(Click(key));
    }
    EXPECT_EQ(Label("Label2"), " 20");
    ASSERT_NO_FATAL_FAILURE(Click("Command2(2)"));  // "/" by zero leaves the value
    ASSERT_NO_FATAL_FAILURE(Click("Command1(0)"));
    ASSERT_NO_FATAL_FAILURE(Click("Command2(4)"));
    EXPECT_EQ(Label("Label2"), " 20");
    ASSERT_NO_FATAL_FAILURE(Click("Command8(0)"));  // push
    ASSERT_NO_FATAL_FAILURE(Click("Command8(1)"));  // View
    EXPECT_EQ(Label("Label1"), " 20");
    ASSERT_NO_FATAL_FAILURE(Click("Command1(10)"));  // "."
    ASSERT_NO_FATAL_FAILURE(Click("Command1(5)"));
    EXPECT_EQ(Label("Label2"), "0.5");
    ASSERT_NO_FATAL_FAILURE(Click("Command4(0)"));  // AC
    // The counter is never reset, so it covers the dialog's whole life so far, construction
    // included, not just the AC click.
    EXPECT_EQ(clipboard.clears, 2);
    ASSERT_NO_FATAL_FAILURE(Click("Command13"));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(CalculatorDialogTest, EveryKeyHasItsOwnCaptionAndTheSizeIsFixed) {
    // The geometry checks below need the layout that the window gets once it is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QSet<QString> captions;
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->text().trimmed().isEmpty()) << b->objectName().toStdString();
        EXPECT_FALSE(captions.contains(b->text())) << b->text().toStdString();
        captions.insert(b->text());
        EXPECT_TRUE(dialog.rect().contains(b->geometry())) << b->objectName().toStdString();
    }
    const std::pair<const char*, const char*> keys[] = {
        {"Command6(1)", "X²"}, {"Command6(8)", "X³"}, {"Command14", "±"}};
    for (const auto& [name, caption] : keys) {
        auto* b = dialog.findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(caption)) << name;
    }
    // Each does what its caption says.
    for (const char* key : {"Command1(3)", "Command6(1)", "Command6(8)", "Command14"}) Click(key);
    // 3 squared is 9, 9 cubed is 729, and the sign key turns that into -729.
    EXPECT_EQ(Label("Label2"), "-729");
    // Not resizable, and no larger than its keys need.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.size(), dialog.sizeHint());
    dialog.resize(dialog.width() + 200, dialog.height() + 200);
    EXPECT_EQ(dialog.size(), dialog.minimumSize());
}

TEST(CalculatorFromRootTest, EachOpeningStartsFromZero) {
    testing::ProgramFolder folder;
    testing::FakePrompt prompt;
    auto root = testing::OpenAppRoot(folder, prompt);
    auto first = root->NewCalculator(nullptr);
    // The digit goes in before the second calculator opens, so a value shared between them would
    // show up there as 7.
    QTest::mouseClick(first->findChild<QPushButton*>("Command1(7)"), Qt::LeftButton);
    auto second = root->NewCalculator(nullptr);
    EXPECT_EQ(first->findChild<QLabel*>("Label2")->text(), " 7");
    EXPECT_EQ(second->findChild<QLabel*>("Label2")->text(), "0.");
}

}  // namespace
}  // namespace tavlen::app

// The settings tab's option panel and the two information tabs of the main window, driven as a
// person uses them against a copy of the demo program folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QWebEngineView>
#include <optional>

#include "app/main_window/main_window.h"
#include "app/main_window/node_tree_model.h"
#include "app/support/main_window_fixture.h"
#include "app/support/qt_wait.h"
#include "common/settings/ini_file.h"
#include "pages/keypad/keypad_dispatcher.h"
#include "shell/settings/settings_panel_controller.h"
#include "support/fake_ui.h"
#include "support/standin.h"

namespace tavlen::testing {
namespace {

// Opens the real main window for each test and reaches its controls by object name, so the tests
// depend on those names and not on the window's members.
class SettingsInfoTabsTest : public DemoMainWindowTest {
  protected:
    void SetUp() override {
        DemoMainWindowTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so it has to be checked
        // here before root is used.
        if (HasFatalFailure()) return;
        ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    }

    // A function that returns a value cannot use ASSERT, so a missing widget is recorded with
    // EXPECT and null is returned.
    template <typename T>
    T* Find(const char* name) {
        T* w = window().view().findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
    // The script's result arrives later through a callback, so events are run until it is there.
    // Results are turned into text: a JavaScript true comes back as "true".
    std::string Js(const char* view, const QString& script) {
        std::optional<QString> out;
        Find<QWebEngineView>(view)->page()->runJavaScript(
            script, [&](const QVariant& r) { out = r.toString(); });
        EXPECT_TRUE(WaitUntil([&] { return out.has_value(); }));
        return out ? out->toStdString() : std::string("<no answer>");
    }
    // Polls until the text is in the page and its images have loaded. Before there is a body the
    // script yields null, which is not "true", so polling goes on. A natural width of 0 marks a
    // broken image; a page without images passes that part.
    bool PageShows(const char* view, const char* text) {
        return WaitUntil([&] {
            return Js(view, QStringLiteral("document.body && document.body.innerText.indexOf('%1') "
                                           ">= 0 && Array.from(document.images).every("
                                           "i => i.complete && i.naturalWidth > 0)")
                                .arg(QString::fromUtf8(text))) == "true";
        });
    }
};

// Follows each option to the place it is kept, the ini file, the session or the system table, and
// to the moment it is written: at the click or at the save button.
TEST_F(SettingsInfoTabsTest, OptionPanelShowsTheOptionsAndSavesThem) {
    Click("tabcmd(2)");
    ASSERT_TRUE(Find<QWidget>("Framextsz")->isVisible());
    auto* check1 = Find<QCheckBox>("Check1");
    auto* check2 = Find<QCheckBox>("Check2");
    auto* chkjp = Find<QCheckBox>("chkjp");
    auto* limit = Find<QLineEdit>("Txtcssj");
    EXPECT_TRUE(Find<QCheckBox>("Checkupdate")->isChecked());  // the shipped autoupdate=1
    EXPECT_TRUE(chkjp->isChecked());                           // the shipped jpkjj=1
    EXPECT_FALSE(Find<QCheckBox>("Check4")->isVisible());
    EXPECT_EQ(limit->text(), "120");

    // The two boxes exclude each other: after both clicks only the one clicked last is ticked.
    Click("Check2");
    Click("Check1");
    EXPECT_TRUE(check1->isChecked());
    EXPECT_FALSE(check2->isChecked());

    // Emptied so that the comparison below, and the count at the end of the test, see only
    // messages from this click on.
    prompt.messages.clear();
    Click("chkjp");
    EXPECT_FALSE(chkjp->isChecked());
    EXPECT_FALSE(root->core().session().keypadOption);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{pages::KeypadHelpMessage()});
    EXPECT_EQ(Ini("jpkjj"), "1");  // stored by the save button only

    // Unlike the keypad option, this one reaches the ini file at the click, with no save.
    Click("Checkupdate");
    EXPECT_EQ(Ini("autoupdate"), "0");

    // A refused limit stores nothing in the table; the keypad option is stored all the same.
    limit->setFocus();
    // Selecting all first makes the typing replace the old text: "120" becomes "-5", not "120-5".
    QTest::keyClick(limit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(limit, "-5");
    Click("SmartNetXpButton1");
    EXPECT_EQ(Ini("jpkjj"), "0");
    EXPECT_EQ(Find<QLabel>("ts3")->text(), "");
    // Reads the table itself, not the field on screen. Without a value it gives -1, which matches
    // neither 120 nor 45.
    auto stored = [&] {
        auto v = root->databases().work.QueryValue("SELECT cssj FROM system").value();
        return v ? v->asReal() : -1.0;
    };
    EXPECT_EQ(stored(), 120.0);

    QTest::keyClick(limit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(limit, "45");
    Click("SmartNetXpButton1");
    EXPECT_EQ(Find<QLabel>("ts3")->text().toStdString(), shell::kSystemSettingsSaved);
    EXPECT_EQ(stored(), 45.0);
    // The session keeps the limit as the text typed, while the table holds the number 45.
    EXPECT_EQ(root->core().session().timeLimitText, "45");
    auto sdda = root->databases().work.QueryValue("SELECT sdda FROM system").value();
    ASSERT_TRUE(sdda.has_value());
    EXPECT_EQ(sdda->asInt(), 1);
    // Still the one keypad message: neither the refused limit nor the accepted save went through
    // the prompt.
    EXPECT_EQ(prompt.messages.size(), 1u);
}

// The result line and the buttons share a panel, so a longer text could shift or widen it.
// Positions and width are taken before and after composing a paper and must be equal.
TEST_F(SettingsInfoTabsTest, AComposedPapersResultLineLeavesThePanelsButtonsInPlace) {
    Click("tabcmd(2)");
    auto* keyword = Find<QPushButton>("XPButton8");
    auto* deleteOne = Find<QPushButton>("buttscsj");
    // Lets pending layout work finish, so that the positions noted are the settled ones.
    QTest::qWait(50);
    const int keywordX = keyword->x(), deleteX = deleteOne->x();
    const int panelWidth = keyword->parentWidget()->width();

    Click("XPButton3");
    const std::string line = Find<QLabel>("ts3")->text().toStdString();
    EXPECT_NE(line.find("已生成"), std::string::npos) << line;
    // Waits again before comparing; otherwise equal positions could just mean that the new layout
    // had not run yet.
    QTest::qWait(50);
    EXPECT_EQ(keyword->x(), keywordX);
    EXPECT_EQ(deleteOne->x(), deleteX);
    EXPECT_EQ(keyword->parentWidget()->width(), panelWidth);
}

// Checks the pages of both information tabs and that clicking a tree entry moves the page beside
// it.
TEST_F(SettingsInfoTabsTest, InformationTabsShowTheirPagesAndTheTreeJumps) {
    Click("tabcmd(5)");
    ASSERT_TRUE(PageShows("brw", "考试简介"));
    auto* trv2 = Find<QTreeView>("trv2");
    ASSERT_TRUE(trv2->isVisible());
    auto* model = static_cast<app::NodeTreeModel*>(trv2->model());
    const QModelIndex root2 = model->IndexOfKey(QStringLiteral("Root"));
    ASSERT_TRUE(root2.isValid());
    EXPECT_TRUE(trv2->isExpanded(root2));
    EXPECT_GE(model->rowCount(root2), 3);

    // A node far down the page scrolls the page to its entry.
    const QModelIndex last = model->index(model->rowCount(root2) - 1, 0, root2);
    // The page's anchor is the node key without its first two characters: a key "ab12" would be
    // expected as "#12".
    const QString key = last.data(app::kNodeKeyRole).toString();
    trv2->scrollTo(last);
    QTest::mouseClick(trv2->viewport(), Qt::LeftButton, {}, trv2->visualRect(last).center());
    // The jump happens in the page some time after the click, so it is polled. Asking for a scroll
    // position above 0 as well shows that the page moved, not just that its address changed.
    EXPECT_TRUE(WaitUntil([&] {
        return Js("brw", QStringLiteral("location.hash + ' ' + (window.scrollY > 0)")) ==
               ("#" + key.mid(2) + " true").toStdString();
    }));

    Click("tabcmd(6)");
    EXPECT_TRUE(PageShows("WebBrowser1", "软件安装与运行"));
    EXPECT_TRUE(PageShows("WebBrowser1", "应用指南"));
    EXPECT_TRUE(prompt.messages.empty());
}

}  // namespace
}  // namespace tavlen::testing

// The main window's skin chooser and study-progress report, opened by their buttons and driven
// by their controls, and the history import that the window's load runs once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/browser/web_page_browser.h"
#include "app/main_window/main_window.h"
#include "app/progress/study_progress_window.h"
#include "app/support/app_fixture.h"
#include "app/support/main_window_fixture.h"
#include "app/support/qt_wait.h"
#include "common/settings/ini_file.h"
#include "papers/classified_paper.h"
#include "papers/legacy_import.h"
#include "papers/test_run.h"
#include "shell/main_window/legacy_import_at_load.h"
#include "support/shipped_page_script.h"

namespace tavlen::testing {
namespace {

namespace fs = std::filesystem;

// Gives the main window what it expects from its surroundings when there is no login window: the
// status and closing calls do nothing, and reopening the databases goes to the root.
class RootSurroundings : public app::MainWindowSurroundings {
  public:
    // Keeps a reference to the caller's pointer and not the root itself. The pointer is still null
    // at this time and may later be set to another root, and ReopenDatabases then uses the current
    // one.
    explicit RootSurroundings(app::AppRoot*& root) : root_(root) {}
    bool ReopenDatabases() override { return root_->ReopenDatabases(); }
    std::string LoginCaption() const override { return "登录"; }
    void ShowLoginStatus(const std::string&) override {}
    void HideLoginWindow() override {}
    void UnloadOthersAndClose() override {}

  private:
    app::AppRoot*& root_;
};

class MainWindowDialogsTest : public AppTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartServer("2026-03-01 09:00:00"));
        // The skin tests compare the exact file list, so the folder gets the skins from the source
        // tree.
        fs::copy(TAVLEN_SOURCE_DIR "/data/skin", folder.path("skin"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    app::MainWindowAssembly& OpenMainWindow() {
        // Must be set before the window loads, because the load may ask the surroundings to reopen
        // the databases through it.
        current = root.get();
        auto* window = root->OpenMainWindow(surroundings, server->scriptBaseUrl());
        // Throws because a function that returns a reference cannot use ASSERT.
        if (!window) throw std::runtime_error("the main window did not load");
        return *window;
    }
    // Clicks a button of the main window; `inDialog` runs on the modal dialog `name` it opens,
    // which is closed afterwards. False when that dialog never showed.
    static bool ClickAndDrive(app::MainWindowAssembly& window, const char* button, const char* name,
                              const std::function<void(QDialog&)>& inDialog) {
        // A missing button also gives false, so the caller's check of the result covers both the
        // button and the dialog.
        auto* b = window.view().findChild<QPushButton*>(button);
        return b &&
               OnDialog(name, Closing(inDialog), [b] { QTest::mouseClick(b, Qt::LeftButton); });
    }
    static std::function<void(QDialog&)> Closing(const std::function<void(QDialog&)>& inDialog) {
        // The callback is copied into the new function, so it stays valid after Closing has
        // returned.
        return [inDialog](QDialog& d) {
            inDialog(d);
            // The callback may have closed the dialog itself. If not, it is rejected here, since a
            // modal dialog left open would block the test.
            if (d.isVisible()) d.reject();
        };
    }
    std::string PageBackground() {
        auto v =
            root->mainBrowser().Evaluate(QStringLiteral("document.body.getAttribute('bgcolor')"));
        return v ? v->toString().toStdString() : "<no answer>";
    }
    std::string Ini(const char* key) { return common::IniRead(folder.iniPath(), "xhqset", key); }

    app::AppRoot* current = nullptr;
    // Takes the pointer above by reference, so that one has to be declared first.
    RootSurroundings surroundings{current};
};

TEST_F(MainWindowDialogsTest, SkinChooserAttachesTheSkinAndTheNextPageTakesItsColour) {
    // The shipped settings name a skin. Emptying the entry gives the state without one, which the
    // plain caption below confirms.
    ASSERT_TRUE(common::IniWrite(folder.iniPath(), "xhqset", "skinz", "").ok());
    ASSERT_TRUE(WriteShippedPageScript(folder).ok());
    AddQuestion(TestQuestion{.kind = "单项选择题"});
    auto& window = OpenMainWindow();
    session.paperKey = papers::Zjsj2(ctx, "K_药学专业知识一_章节练习_第一章_1");
    ASSERT_TRUE(papers::Ksksaa(ctx).ok());
    // Kept for the later comparison, which shows that attaching a skin does not repaint the page
    // on screen.
    const std::string before = PageBackground();
    ASSERT_NE(before, "<no answer>");

    // The dialog is closed before ClickAndDrive returns, so what the checks need is copied out of
    // it.
    QString captionAtLoad, captionAfter;
    QStringList files;
    const bool opened = ClickAndDrive(window, "hf", "frmhf", [&](QDialog& d) {
        captionAtLoad = d.windowTitle();
        auto* list = d.findChild<QListWidget*>("File1");
        for (int i = 0; list && i < list->count(); ++i) files << list->item(i)->text();
        QTest::mouseClick(d.findChild<QPushButton*>("Command2"), Qt::LeftButton);  // "默认皮肤"
        captionAfter = d.windowTitle();
        // This ASSERT leaves only the callback. The captions and the file list gathered so far are
        // still checked afterwards.
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->text(), "dogmax.she");
        QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);  // "关闭"
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(captionAtLoad, QString::fromUtf8("选择皮肤"));
    EXPECT_EQ(files, (QStringList{"china.she", "dogmax.she"}));
    EXPECT_EQ(captionAfter, QString::fromUtf8("选择皮肤(当前皮肤：dogmax.she)"));
    EXPECT_TRUE(qApp->styleSheet().contains("#4a78b5"));
    EXPECT_EQ(Ini("skinz"), "dogmax.she");
    // Black is stored as 0 with a leading space, as the other colour numbers are.
    EXPECT_EQ(Ini("ztcolor"), " 0");
    EXPECT_EQ(Ini("color"), " 15918812");  // #DCE6F2 as &HBBGGRR

    // The page on screen keeps its colours; the next one written takes the skin's.
    EXPECT_EQ(PageBackground(), before);
    // Writes the page of question 1 anew, and this is when the skin's colours are taken.
    window.ShowQuestion(1);
    EXPECT_EQ(PageBackground(), "#DCE6F2");
    EXPECT_EQ(core.display().Look().fontColor, "#000000");
}

TEST_F(MainWindowDialogsTest, SkinChooserListClickAndAFileThatCannotBeAttached) {
    auto& window = OpenMainWindow();
    // A skin file that does not read leaves the look; the choice is saved all the same.
    { std::ofstream(folder.path("skin/broken.she")) << "[nonsense]\n"; }
    QString captionAtLoad;
    const bool opened = ClickAndDrive(window, "hf", "frmhf", [&](QDialog& d) {
        captionAtLoad = d.windowTitle();
        auto* list = d.findChild<QListWidget*>("File1");
        ASSERT_NE(list, nullptr);
        const auto items = list->findItems("china.she", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // The item is clicked at its place in the viewport, because list items are not widgets of
        // their own.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items[0]).center());
        EXPECT_EQ(Ini("color"), " 13821942");  // #F6E7D2
        // The look with the readable skin attached; the unreadable one must leave exactly this
        // style sheet in place.
        const QString sheet = qApp->styleSheet();
        const auto broken = list->findItems("broken.she", Qt::MatchExactly);
        ASSERT_EQ(broken.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(broken[0]).center());
        EXPECT_EQ(qApp->styleSheet(), sheet);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("选择皮肤(当前皮肤：broken.she)"));
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(captionAtLoad, QString::fromUtf8("选择皮肤(当前皮肤：china.she)"));  // as shipped
    EXPECT_EQ(Ini("skinz"), "broken.she");
    // The background is still that of china.she, although the saved name is now broken.she.
    EXPECT_EQ(core.display().Look().backColor, "#F6E7D2");
}

TEST_F(MainWindowDialogsTest, ProgressReportComputesTheShownSubjectAndItsButtonsOthers) {
    AddQuestion(TestQuestion{.subject = "法规", .kind = "单项选择题"});
    AddQuestion(TestQuestion{.subject = "药学", .kind = "单项选择题"});
    auto& window = OpenMainWindow();
    // The report opens on the subject the main window shows, so the first caption and calculation
    // are for "法规".
    window.state().subjectText = "法规";
    // True only when the text is both in the report's own page string and in the document the
    // browser holds. The &nbsp; entities match in both because innerHTML writes non-breaking
    // spaces in that form. A browser that gives no answer counts as not having the text.
    auto pageHas = [](QDialog& d, const std::string& text) {
        auto& report = static_cast<app::Frmxxjd&>(d);
        return report.report().state().page.find(text) != std::string::npos &&
               report.brwjd()
                   .Evaluate(QStringLiteral("document.body.innerHTML"))
                   .value_or(QVariant())
                   .toString()
                   .contains(QString::fromStdString(text));
    };
    QString captionAtLoad, captionComputed, captionAfterButton;
    bool computed = false, recomputed = false;
    const bool opened = ClickAndDrive(window, "cmdxxjd", "frmxxjd", [&](QDialog& d) {
        captionAtLoad = d.windowTitle();
        // The report is worked out after the dialog has opened, so its heading is waited for, with
        // a long limit for a slow calculation.
        computed = WaitUntil([&] { return pageHas(d, "(法规)&nbsp;&nbsp;做题总进度"); }, 15000);
        captionComputed = d.windowTitle();
        // The page's second subject button, clicked in the page.
        static_cast<app::Frmxxjd&>(d).brwjd().page().runJavaScript(
            QStringLiteral("document.querySelectorAll('input[type=button]')[1].click();"));
        // The page's buttons count from 0, so index 1 is the second subject. Its heading appears
        // once the report has been calculated again.
        recomputed = WaitUntil([&] { return pageHas(d, "(药学)&nbsp;&nbsp;做题总进度"); });
        captionAfterButton = d.windowTitle();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(captionAtLoad, QString::fromUtf8("Tavlen系统学习进度[法规]"));
    EXPECT_TRUE(computed);
    EXPECT_EQ(captionComputed, QString::fromUtf8("Tavlen系统学习进度[法规]"));
    EXPECT_TRUE(recomputed);
    EXPECT_EQ(captionAfterButton, QString::fromUtf8("Tavlen系统学习进度[药学]"));
}

TEST_F(MainWindowDialogsTest, TheMainPagesKmjdOpensTheReportOfThatSubject) {
    AddQuestion(TestQuestion{.subject = "法规", .kind = "单项选择题"});
    AddQuestion(TestQuestion{.subject = "药学", .kind = "单项选择题"});
    OpenMainWindow();
    // Fixes the order that the address below relies on: the number in kmjd counts from 0, so
    // kmjd(1) means "药学".
    ASSERT_EQ(session.subjects, (std::vector<std::string>{"法规", "药学"}));
    QString caption;
    const bool opened =
        OnDialog("frmxxjd", Closing([&](QDialog& d) { caption = d.windowTitle(); }),
                 [&] { core.host().MainIE_Sink_BeforeNavigate2("happ://ct.kmjd(1)"); });
    EXPECT_TRUE(opened);
    EXPECT_EQ(caption, QString::fromUtf8("Tavlen系统学习进度[药学]"));
}

TEST_F(MainWindowDialogsTest, TheLoadImportsAHistoryFileOnceAndMovesItAside) {
    // The bank id ties the old history to this question; the imported row is looked up by it
    // later.
    const std::string id = std::to_string(AddQuestion(TestQuestion{.subject = "法规"}));
    folder.CreateLegacy();
    {
        // The inner block closes the history file before the main window opens, since the import
        // has to read it and then rename it.
        auto legacy = platform::db::Database::Open(folder.path(common::kLegacyFile),
                                                   folder.edition().BankDatabasePassword);
        ASSERT_TRUE(legacy.ok()) << legacy.error();
        // One old paper with a single question. The id and the answer each end in an underscore,
        // the separator of those lists.
        ASSERT_TRUE(legacy
                        ->Execute("INSERT INTO 最近试卷表 VALUES ('2011-05-01 08:00:00', "
                                  "'法规_第一章', 'A', ?, '1', '1', 'A_', '', '')",
                                  {id + "_"})
                        .ok());
    }
    // Drops what was recorded while setting up, so that the exact list below holds the messages of
    // the load alone.
    prompt.messages.clear();
    OpenMainWindow();
    // The order counts as well: first the question whether to import, then the notice that it is
    // done.
    EXPECT_EQ(prompt.messages,
              (std::vector<std::string>{shell::kLegacyImportAsk, papers::kLegacyImportDone}));
    EXPECT_FALSE(fs::exists(folder.path(common::kLegacyFile)));
    EXPECT_TRUE(fs::exists(folder.path(common::kLegacyFile) + ".bak"));
    auto rows =
        root->databases().work.QueryValue("SELECT count(*) FROM stgjb WHERE bs = ?", {id}).value();
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->asInt(), 1);
    auto* bar = root->mainWindow()->view().findChild<QProgressBar*>("ProgressBar1");
    ASSERT_NE(bar, nullptr);
    // The bar serves the import and has to be gone when the load is over.
    EXPECT_FALSE(bar->isVisible());

    // The next start finds no history file and imports nothing.
    prompt.messages.clear();
    // The old root is released before the same folder is opened again, so that two roots never
    // hold its databases together.
    root.reset();
    root = OpenAppRoot(folder, prompt);
    // The surroundings read this pointer at each call; without the new value they would use the
    // root that was just destroyed.
    current = root.get();
    ASSERT_NE(root->OpenMainWindow(surroundings, server->scriptBaseUrl()), nullptr);
    EXPECT_TRUE(prompt.messages.empty());
    auto again =
        root->databases().work.QueryValue("SELECT count(*) FROM stgjb WHERE bs = ?", {id}).value();
    ASSERT_TRUE(again.has_value());
    // Still one row: a second import would have added the same history again.
    EXPECT_EQ(again->asInt(), 1);
}

}  // namespace
}  // namespace tavlen::testing

// The main window's load order, tabs, activation (resume and jump), launchers and shut-down.
#include "shell/main_window/main_window_controller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/settings/ini_file.h"
#include "papers/classified_paper.h"
#include "papers/current_paper.h"
#include "shell/base/not_available.h"
#include "shell/main_window/legacy_import_at_load.h"
#include "shell/shell_fixture.h"

namespace tavlen::testing {
namespace {

using papers::StudyMode;
using shell::Dialog;

// Swallows the import's progress output and counts only the Hide calls, so a test can tell that
// the display was closed and that this happened once.
class SilentImportProgress : public papers::LegacyImportProgress {
  public:
    void ShowTip(const std::string&) override {}
    void SetBar(int, int) override {}
    void Hide() override { ++hides; }
    int hides = 0;
};

// Writes the calls of different host methods into one list of strings, which lets a test compare
// their order as well as their arguments. Question numbers go to the separate list shown, so
// showing a question leaves no entry in calls. The flags hostsStart, reopens and dialogsAvailable
// choose the failing branches and have to be set before the call that reads them.
class FakeHost : public shell::MainWindowHost {
  public:
    SilentImportProgress importProgress;
    std::vector<std::string> calls;
    bool hostsStart = true;
    bool reopens = true;
    bool dialogsAvailable = true;
    std::vector<int> shown;
    void InitBrowsers() override { calls.push_back("brwinit"); }
    bool AttachPageHosts() override {
        calls.push_back("hosts");
        return hostsStart;
    }
    bool ReopenDatabases() override {
        calls.push_back("reopen");
        return reopens;
    }
    void ReadSettings() override { calls.push_back("settings"); }
    void ShowMainWindow() override { calls.push_back("show"); }
    papers::LegacyImportProgress& LegacyImportProgress() override { return importProgress; }
    void Navigate(const std::string& control, const std::string& url) override {
        calls.push_back(control + " " + url);
    }
    void WriteTabPage(shell::TabPage page) override {
        calls.push_back("page " + std::to_string(static_cast<int>(page)));
    }
    bool DialogAvailable(Dialog) const override { return dialogsAvailable; }
    void OpenDialog(Dialog d) override {
        calls.push_back("dialog " + std::to_string(static_cast<int>(d)));
    }
    void ShowQuestion(int n) override { shown.push_back(n); }
    void SetOfflineDate(const std::string& card) override { calls.push_back("offline " + card); }
    void UnloadAndClose() override { calls.push_back("unload"); }
};

// Sets the edition's texts and the default subject 乙科 in the settings file before each test. The
// tests then call the window's handlers directly and read the results from the session, the panel,
// the window state and the recorded host calls.
class FrmMainTest : public ShellTest {
  protected:
    void SetUp() override {
        edition.CaptionPrefix = "Tavlen系统V2.91";
        edition.CaptionSuffix = "(2012年药学考试)";
        edition.MainServerUrl = "http://127.0.0.1:9";
        edition.InstallCode = "XYZ";
        ASSERT_TRUE(common::IniWrite(folder.iniPath(), "xhqset", "mrkm", "乙科").ok());
    }
    // A chapter paper of `questions` questions, composed as the tree does.
    std::string Chapter(int questions, const std::string& kind = "单项选择题") {
        for (int i = 0; i < questions; ++i)
            AddQuestion(Question("乙科", "章节练习", "第一章", kind));
        // The key has to name the same subject, category and chapter as the questions added above,
        // because the key is what the paper is composed from.
        return papers::Zjsj2(ctx, "K_乙科_章节练习_第一章_0");
    }

    common::EditionProfile edition = folder.edition();
    FakeHost host;
    // Members are built in the order they are declared, and frm is given edition and host, so both
    // must stay above it.
    shell::FrmMain frm{shell::MainWindowParts{ctx, edition, state, panel, treeCtl, windows, host}};
};

TEST_F(FrmMainTest, LoadRunsInItsOrderAndFillsTheLists) {
    AddQuestion(Question("甲科", "模拟", "模一"));
    AddQuestion(Question("乙科", "章节练习", "第一章"));
    ctx.views.paperTree = &treeCtl;
    // Stale text, put there to show that the load replaces it with the subject from the settings
    // file.
    state.subjectText = "left over";
    ASSERT_TRUE(frm.Form_Load("登录窗口"));
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"brwinit", "hosts", "reopen", "settings", "show"}));
    EXPECT_EQ(state.caption, "Tavlen系统V2.91(2012年药学考试)");
    EXPECT_EQ(state.loginStatus, std::string(shell::kLoadingStatus) + "\r\n\r\n登录窗口");
    EXPECT_EQ(session.installCode, "XYZ");
    // The list does not follow the order in which the questions were added. Its last entry, 甲科,
    // becomes the panel's subject, and the chapter choices therefore hold that subject's only
    // chapter, 模一.
    EXPECT_EQ(session.subjects, (std::vector<std::string>{"乙科", "甲科"}));
    EXPECT_EQ(panel.subject, "甲科");  // the last one read
    EXPECT_EQ(panel.chapterChoices, std::vector<std::string>{"模一"});
    EXPECT_EQ(panel.chapterChoice, "全选");
    EXPECT_EQ(panel.practiceState, "尚未掌握");
    EXPECT_EQ(state.subjectText, "乙科");  // from mrkm, by the tree's build
    EXPECT_EQ(treeCtl.tree().nodes().Find("Root0")->text, "乙科");
    EXPECT_EQ(state.shownFrame, 0);
    EXPECT_TRUE(frm.mainWindowStartTime().has_value());
    EXPECT_TRUE(prompt.messages.empty());
}

// The two failures differ in weight. Without page hosts the load reports the problem and still
// succeeds; without databases it returns false before the settings are read and before the window
// is shown.
TEST_F(FrmMainTest, LoadGoesOnWithoutAPageHostAndStopsWithoutDatabases) {
    host.hostsStart = false;
    ASSERT_TRUE(frm.Form_Load(""));
    EXPECT_EQ(prompt.messages, std::vector<std::string>{shell::kHostFailedMessage});

    // A second window with its own host starts with an empty call list, so the calls of the first
    // load do not mix with those checked here.
    FakeHost noFiles;
    noFiles.reopens = false;
    shell::FrmMain other{
        shell::MainWindowParts{ctx, edition, state, panel, treeCtl, windows, noFiles}};
    EXPECT_FALSE(other.Form_Load(""));
    EXPECT_EQ(noFiles.calls, (std::vector<std::string>{"brwinit", "hosts", "reopen"}));
}

TEST_F(FrmMainTest, AHistoryFileThatFailsToImportIsReportedAndKeptForTheNextStart) {
    folder.CreateLegacy();
    auto legacy = platform::db::Database::Open(folder.path(common::kLegacyFile),
                                               folder.edition().BankDatabasePassword);
    ASSERT_TRUE(legacy.ok()) << legacy.error();
    // Without this table the history file still opens but can no longer be imported, so the
    // failure comes from the import itself and not from opening the file.
    ASSERT_TRUE(legacy->Execute("DROP TABLE 测试表").ok());
    dbs.legacy.emplace(std::move(legacy).value());
    ASSERT_TRUE(frm.Form_Load(""));
    EXPECT_EQ(prompt.messages,
              (std::vector<std::string>{shell::kLegacyImportAsk, papers::kLegacyImportFailed}));
    // The progress display has to be closed on the failing path too, or it would stay over the
    // main window, which goes on loading.
    EXPECT_EQ(host.importProgress.hides, 1);
    // Both the open database and the file on disk must survive the failure, since the next start
    // needs them to try again.
    EXPECT_TRUE(dbs.legacy);
    EXPECT_TRUE(std::filesystem::exists(folder.path(common::kLegacyFile)));
    EXPECT_TRUE(frm.mainWindowStartTime().has_value());
}

// Tab numbers are not always frame numbers: tab 8 shows frame 8, but tab 1 shows frame 0. Tab 8
// clears the test panel flag and tab 1 sets it again.
TEST_F(FrmMainTest, TabsShowTheirFrameAndSetTheTestPanelFlag) {
    ASSERT_TRUE(common::IniWrite(folder.iniPath(), "xhqset", "dispgg", "").ok());
    session.testPanelActive = true;
    frm.tabcmd_Click(8);
    EXPECT_FALSE(session.testPanelActive);
    EXPECT_EQ(state.shownFrame, 8);
    EXPECT_TRUE(state.loadTipsAtStartup);
    frm.tabcmd_Click(7);
    EXPECT_EQ(host.calls.back(), "brw4 http://127.0.0.1:9");
    frm.tabcmd_Click(9);
    EXPECT_EQ(host.calls.back(), "WebBrowser6 " + folder.appPath() + "/help/zxbzzq.html");
    // Tab 1 copies this subject into the panel as it opens the redo chooser, so it is set before
    // the click.
    state.subjectText = "乙科";
    frm.tabcmd_Click(1);
    EXPECT_EQ(state.shownFrame, 0);
    EXPECT_EQ(panel.subject, "乙科");
    EXPECT_EQ(host.calls.back(), "dialog " + std::to_string(static_cast<int>(Dialog::RedoChooser)));
    EXPECT_TRUE(session.testPanelActive);
    frm.tabcmd_Click(10);  // no such tab
    EXPECT_EQ(state.shownFrame, 0);
    // Counting the flags catches a frame left visible by an earlier tab, which shownFrame alone
    // would not reveal.
    int visible = 0;
    for (bool v : state.frameVisible) visible += v ? 1 : 0;
    EXPECT_EQ(visible, 1);
}

// The resume values pass through several steps in one activation: the message names question 7 of
// 10, the chooser's answer starts the paper, and question 7 is then shown. Afterwards the resume
// number, the jump number and the study mode are all reset, so a later activation does not resume
// again.
TEST_F(FrmMainTest, ActivationResumesARecentPaperAtItsLastQuestion) {
    StartServer("2026-03-01 09:00:00");
    papers::SetCurrentPaper(ctx, Chapter(10));
    session.resumeQuestion = 1;
    session.resumeLastReached = 7;
    chooser.answers = {StudyMode::BankTest};
    frm.Form_Activate();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(
        prompt.messages[0],
        "最近做过的试卷名称：\r\n\r\n乙科_章节练习_第一章\r\n\r\n上次测试您最后做到本试卷的第 "
        "7 题，此试卷共有 10 题\r\n\r\n点击确定进入此试卷！");
    EXPECT_EQ(host.shown, std::vector<int>{7});
    EXPECT_EQ(session.strip.status, shell::kAnswerStatus);
    EXPECT_TRUE(session.strip.nextEnabled);
    EXPECT_EQ(session.jumpToQuestion, 0);
    EXPECT_EQ(session.resumeLastReached, 0);
    EXPECT_EQ(session.studyMode, StudyMode::None);
}

TEST_F(FrmMainTest, JumpBeyondThePaperLeavesTheQuestionAndSaysTheTestIsDone) {
    StartServer("2026-03-01 09:00:00");
    papers::SetCurrentPaper(ctx, Chapter(3));
    // The jump acts on a running test, so the paper is started before the number is set.
    papers::buttks_Click(ctx);
    session.jumpToQuestion = 4;
    frm.Form_Activate();
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(session.strip.status, shell::kPaperDoneStatus);
    // Only a jump that was carried out resets the number. The refused 4, one past the last of 3
    // questions, stays, while the 2 below is shown and cleared to 0.
    EXPECT_EQ(session.jumpToQuestion, 4);

    session.jumpToQuestion = 2;
    frm.Form_Activate();
    EXPECT_EQ(host.shown, std::vector<int>{2});
    EXPECT_EQ(session.jumpToQuestion, 0);
}

TEST_F(FrmMainTest, SimulatedExamButtonRefusesACompoundPaper) {
    StartServer("2026-03-01 09:00:00");
    // The answer sheet still holds an earlier choice-only paper; the current one has an A3.
    AddQuestion(Question("乙科", "模拟", "模一"));
    papers::SetCurrentPaper(ctx, papers::Zjsj2(ctx, "K_乙科_模拟_模一_0"));
    papers::buttks_Click(ctx);
    papers::SetCurrentPaper(ctx, Chapter(1, "A3型题"));
    // Going by the answer sheet would let the exam open. The refusal shows that the current paper
    // decides, and here no window opens at all, whereas a tree click on a compound paper goes on
    // to the review after the same message.
    frm.Command2_Click();
    EXPECT_EQ(prompt.messages, std::vector<std::string>{shell::kCompoundNotSupported});
    EXPECT_TRUE(windows.opened.empty());

    // Not built yet: the message alone.
    windows.available = false;
    prompt.messages.clear();
    frm.command1_Click();
    EXPECT_EQ(prompt.messages, std::vector<std::string>{shell::kNotAvailableYet});
    EXPECT_TRUE(windows.opened.empty());
}

// The question chooser and the rating do nothing while no test is running, but the calculator
// opens at any time. The single message found at the end also proves that the first two refusals
// were silent.
TEST_F(FrmMainTest, LaunchersNeedARunningTestWhereTheyActOnTheQuestion) {
    frm.Launch(Dialog::QuestionChooser);
    frm.Launch(Dialog::Rating);
    EXPECT_TRUE(host.calls.empty());
    frm.Launch(Dialog::Calculator);
    EXPECT_EQ(host.calls.size(), 1u);
    host.dialogsAvailable = false;
    frm.Launch(Dialog::SkinChooser);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{shell::kNotAvailableYet});
}

TEST_F(FrmMainTest, ShutDownClosesThePeriodWritesTheOfflineDateOnce) {
    StartServer("2026-03-01 09:00:00");
    session.cardNumber = "card01";
    papers::SetCurrentPaper(ctx, Chapter(2));
    papers::buttks_Click(ctx);
    ASSERT_TRUE(session.studyPeriod.open());
    // The clock moves on five minutes so that the period has a length to record. The helper can
    // fail fatally, which would only leave the helper itself, so the macro passes the failure on
    // to this test.
    ASSERT_NO_FATAL_FAILURE(SetServerTime("2026-03-01 09:05:00"));
    const auto before = server->Rows("regusertime").size();
    frm.Form_Unload();
    // The second call must add neither another record nor another host call, because the first one
    // has already closed the period and the window.
    frm.Form_Unload();
    EXPECT_FALSE(session.studyPeriod.open());
    EXPECT_EQ(server->Rows("regusertime").size(), before + 1);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"offline card01", "unload"}));
}

// The offline date does not depend on a study period: it is written and the window closed even
// when there is no period to record.
TEST_F(FrmMainTest, ShutDownWithoutAPeriodSendsNoRecord) {
    StartServer("2026-03-01 09:00:00");
    const auto before = server->Rows("regusertime").size();
    session.cardNumber = "card01";
    frm.Form_Unload();
    EXPECT_EQ(server->Rows("regusertime").size(), before);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"offline card01", "unload"}));
}

TEST_F(FrmMainTest, TheNormalWindowKeepsItsSize) {
    // This size is the one a normal window returns to: a resize to 900 by 600 gives back 754 by
    // 544. A maximized window takes the size it is given and shows the vendor strips.
    frm.ResizeInit({754, 544});
    auto kept = frm.Form_Resize({900, 600}, false);
    EXPECT_EQ(kept.width, 754);
    EXPECT_EQ(kept.height, 544);
    EXPECT_FALSE(state.vendorStripsVisible);
    auto max = frm.Form_Resize({1920, 1080}, true);
    EXPECT_EQ(max.width, 1920);
    EXPECT_TRUE(state.vendorStripsVisible);
}

}  // namespace
}  // namespace tavlen::testing

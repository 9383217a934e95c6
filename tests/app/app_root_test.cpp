// The program as main builds it: the core over the Qt adapters, every part the core calls up
// into set once the windows are attached, and a folder that cannot be opened refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/login/login_stage.h"
#include "app/support/app_fixture.h"
#include "app/support/qt_wait.h"
#include "common/database/databases.h"
#include "common/remote_sql/server_date.h"
#include "platform/instance/instance_lock.h"
#include "shell/login/login_controller.h"

namespace tavlen::testing {
namespace {

using AppRootTest = AppTest;

TEST_F(AppRootTest, TheCoreRunsOnTheRootsOwnServices) {
    EXPECT_EQ(core.host().browser(), &root->mainBrowser());
    EXPECT_EQ(&ctx.dbs, &root->databases());
    EXPECT_EQ(&ctx.prompt, &prompt);
    EXPECT_EQ(&ctx.clock, &root->clock());
    EXPECT_EQ(ctx.appPath, folder.appPath());
    EXPECT_EQ(core.serverSql().ScriptUrl().rfind(folder.edition().MainServerUrl, 0), 0u);
}

// The root's timer reads the server clock in the background: the time becomes known while the
// event loop runs, without anyone asking for it.
TEST_F(AppRootTest, TheServerClockIsReadInTheBackground) {
    server = std::make_unique<StandinServer>();
    common::EditionProfile e = folder.edition();
    e.MainServerUrl = server->baseUrl();
    common::remote::ConfigureServerSql(core.serverSql(), e);
    ASSERT_TRUE(server->SetClock("2026-12-17 10:00:00").ok());
    EXPECT_FALSE(core.serverClock().Now().has_value());
    EXPECT_TRUE(WaitUntil([&] { return core.serverClock().Now().has_value(); }, 5000));
    EXPECT_EQ(common::GetServerDate(core.serverClock()).substr(0, 15), "2026-12-17 10:0");
}

TEST_F(AppRootTest, OnlyTheWindowsStillToBeBuiltAreMissing) {
    // Each window, once built, attaches its parts and leaves this list.
    EXPECT_EQ(core.CheckWired().error(),
              "not wired: hand-in, exam windows, paper tree, right/wrong list, active "
              "window");
    AttachFakeWindows();
    EXPECT_TRUE(core.CheckWired().ok()) << core.CheckWired().error();
}

TEST(AppRootOpenTest, AFolderWithoutItsWorkFileIsRefusedWithTheMessage) {
    ProgramFolder folder;
    std::filesystem::remove(folder.path(common::kWorkFile));
    FakePrompt prompt;
    EXPECT_EQ(app::AppRoot::Open(folder.appPath(), prompt), nullptr);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{common::kMissingWorkMessage});
}

TEST(AppRootOpenTest, ASecondCopyStopsBeforeItTouchesTheDatabases) {
    ProgramFolder folder;
    ASSERT_TRUE(WriteShippedPageScript(folder).ok());
    auto first =
        std::make_unique<platform::instance::InstanceLock>(app::InstanceLockFile(folder.appPath()));
    ASSERT_TRUE(first->TryAcquire());
    // Without its work file the copy would stop at the databases with another message.
    const std::string work = folder.path(common::kWorkFile);
    std::filesystem::rename(work, work + ".aside");
    FakePrompt prompt;
    EXPECT_EQ(app::AppRoot::Open(folder.appPath(), prompt), nullptr);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{shell::kAlreadyRunningMessage});

    std::filesystem::rename(work + ".aside", work);
    first.reset();
    prompt.messages.clear();
    EXPECT_NE(app::AppRoot::Open(folder.appPath(), prompt), nullptr);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST(AppRootOpenTest, AFolderWithoutEditionSettingsIsRefusedWithAMessageNamingTheFile) {
    ProgramFolder folder;
    std::filesystem::remove(folder.path("edition.ini"));
    FakePrompt prompt;
    EXPECT_EQ(app::AppRoot::Open(folder.appPath(), prompt), nullptr);
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{
                  "数据检查错误！无法读取版本设置文件edition.ini，请重装考试软件！"});
}

// Damage inside the bank, which the opening does not read through, is found once the login
// window runs: the bank's message, and the program ends.
TEST(AppRootOpenTest, DamageInsideTheBankIsReportedOnceTheLoginWindowRuns) {
    ProgramFolder folder;
    ASSERT_TRUE(WriteShippedPageScript(folder).ok());
    {
        platform::db::Database bank = folder.OpenBank();
        ASSERT_TRUE(platform::db::Transact(bank, [](platform::db::Database& d) -> Status {
            for (int i = 1; i <= 300; ++i)
                TRY(d.Execute("INSERT INTO 题库表 (标识, 题号, 答案解释) VALUES (?, ?, ?)",
                              {i, i, std::string(400, 'a')}));
            return Ok();
        }));
    }
    {
        std::fstream file(folder.path(common::kBankFile),
                          std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(60 * 1024);
        file << std::string(1024, '\0');
    }
    FakePrompt prompt;
    auto root = app::AppRoot::Open(folder.appPath(), prompt);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(prompt.messages.empty());
    root->Start();
    EXPECT_TRUE(WaitUntil([&] { return root->appControl().Ending(); }, 10000));
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{common::UnusableFileMessage(common::kBankFile)});
}

}  // namespace
}  // namespace tavlen::testing

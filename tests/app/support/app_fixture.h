#pragma once
// The program as main builds it (AppRoot) over a temporary program folder, with a scripted
// prompt. The windows not built yet are stood in for by the recording fakes (AttachFakeWindows).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/root/app_root.h"
#include "common/remote_sql/server_sql_setup.h"
#include "support/bank_builder.h"
#include "support/fake_ui.h"
#include "support/fake_views.h"
#include "support/program_folder.h"
#include "support/shipped_page_script.h"
#include "support/standin.h"

namespace tavlen::testing {

inline std::unique_ptr<app::AppRoot> OpenAppRoot(const ProgramFolder& folder,
                                                 platform::ui::Prompt& prompt) {
    // A program folder holds the page script, which the start checks.
    if (!WriteShippedPageScript(folder)) throw std::runtime_error("no page script");
    auto root = app::AppRoot::Open(folder.appPath(), prompt);
    if (!root) throw std::runtime_error("the program folder cannot be opened");
    return root;
}

class AppTest : public ::testing::Test {
  protected:
    AppTest() {
        session.cardNumber = "card01";  // as after a login
        session.installCode = "INST";
    }

    // The parts of the windows still to be built, as recording fakes, the main window in front.
    void AttachFakeWindows() { windows.AttachTo(core); }
    // Starts the stand-in server with its clock at `serverTime`; ServerSql points at it and the
    // server clock has read it.
    void StartServer(const std::string& serverTime) {
        server = std::make_unique<StandinServer>();
        common::EditionProfile e = folder.edition();
        e.MainServerUrl = server->baseUrl();
        common::remote::ConfigureServerSql(core.serverSql(), e);
        ASSERT_TRUE(server->SetClock(serverTime).ok());
        ASSERT_TRUE(core.serverClock().ReadNow().ok());
    }
    // Adds a bank question; the kind settings are seeded for its kind.
    std::int64_t AddQuestion(const TestQuestion& q) {
        const auto id = bank.Add(q);
        EXPECT_TRUE(common::SeedKindSettings(root->databases().work, root->databases().bank).ok());
        return id;
    }

    ProgramFolder folder;
    FakePrompt prompt;
    std::unique_ptr<app::AppRoot> root = OpenAppRoot(folder, prompt);
    shell::CoreRoot& core = root->core();
    papers::PapersContext& ctx = core.context();
    papers::TestSession& session = core.session();
    BankBuilder bank{root->databases().bank, folder.edition()};
    FakeWindows windows;
    std::unique_ptr<StandinServer> server;
};

}  // namespace tavlen::testing

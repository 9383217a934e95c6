// A missing or half page script in a real page view: the start says so, and an option click
// still stores its answer (the page command goes before the page helpers run).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/support/main_window_fixture.h"
#include "common/util/file_text.h"
#include "pages/page_script.h"

namespace tavlen::testing {
namespace {

// How the script file is spoilt before the start: deleted, or cut to the first half of its stored
// bytes.
enum class Damage { Missing, Half };

class DamagedPageScriptTest : public MainWindowGuiTest,
                              public ::testing::WithParamInterface<Damage> {
  protected:
    void SetUp() override {
        const std::string script = appPath + "/" + pages::kPageScriptFile;
        if (GetParam() == Damage::Missing) {
            std::filesystem::remove(script);
        } else {
            // An unreadable file falls back to an empty text, which the assert stops; otherwise
            // the "half" would be half of nothing.
            const std::string stored = common::ReadFileBytes(script).value_or("");
            ASSERT_FALSE(stored.empty());
            // The stream is a temporary, so the file is written out and closed at the end of this
            // statement.
            std::ofstream(script, std::ios::binary | std::ios::trunc)
                << stored.substr(0, stored.size() / 2);
        }
        // Comes last because the start has to find the script already damaged; the messages and
        // the log checked below stem from it.
        MainWindowGuiTest::SetUp();
    }
};

TEST_P(DamagedPageScriptTest, TheStartSaysSoAndAnOptionClickIsStored) {
    EXPECT_NE(
        std::find(prompt.messages.begin(), prompt.messages.end(), pages::kPageScriptBrokenMessage),
        prompt.messages.end());
    const std::string logged = common::ReadFileBytes(appPath + "/tavlen.log").value_or("");
    EXPECT_NE(logged.find("page script"), std::string::npos) << logged;

    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    OpenFirstChapterInTestMode();
    ASSERT_TRUE(session().TestRunning());
    // The page loads asynchronously, so the option must exist before it is clicked.
    ASSERT_TRUE(WaitUntil(
        [&] { return Js(QStringLiteral("!!document.getElementById('ID_1_B@1')")) == "true"; }));
    // Confirms that the helper is absent, so the answer stored below cannot depend on abc having
    // run.
    EXPECT_EQ(Js(QStringLiteral("typeof abc")), "undefined");
    root->mainBrowser().page().runJavaScript(
        QStringLiteral("document.getElementById('ID_1_B@1').click();"));
    // The click runs asynchronously in the page and its answer comes back later, so the sheet is
    // polled until question 1 holds B.
    EXPECT_TRUE(WaitUntil([&] { return Sheet(1) == "B"; })) << Sheet(1);
}

INSTANTIATE_TEST_SUITE_P(MissingOrHalf, DamagedPageScriptTest,
                         ::testing::Values(Damage::Missing, Damage::Half));

}  // namespace
}  // namespace tavlen::testing

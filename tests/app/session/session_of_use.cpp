// One session of use on a program folder itself, as a person leaves it after scripts/run: the
// demo card signed in, one question answered, the window closed. Not a CTest test: it changes
// the folder it is given ($TAVLEN_PROGRAM_FOLDER, else build/tavlen/). CI runs it before the
// tests, which start from the folder as shipped and must pass whatever this left behind.
#include <cstdlib>

#include "app/support/main_window_fixture.h"

namespace tavlen::testing {
namespace {

std::filesystem::path UsedFolder() {
    const char* given = std::getenv("TAVLEN_PROGRAM_FOLDER");
    return std::filesystem::absolute(given && *given
                                         ? std::filesystem::path(given)
                                         : std::filesystem::path(TAVLEN_BINARY_DIR) / "tavlen");
}

// The fixture on the used folder, its edition pointed at the fixture's stand-in.
class SessionOfUse : public MainWindowGuiTest {
  protected:
    SessionOfUse() {
        const std::filesystem::path folder = UsedFolder();
        PointEditionAt(folder / "edition.ini", folder / "edition.ini", server.baseUrl());
        appPath = folder.string();
    }
};

TEST_F(SessionOfUse, SignInAnswerOneQuestionAndClose) {
    ASSERT_NO_FATAL_FAILURE(SignIn());
    ASSERT_NO_FATAL_FAILURE(OpenFirstChapterInTestMode());
    ASSERT_NO_FATAL_FAILURE(ClickOption(1, 'B'));
    ASSERT_TRUE(WaitUntil([&] { return !Sheet(1).empty(); }));
    window().view().close();
    EXPECT_TRUE(root->appControl().Ending());
    // The folder now holds the user's login and answers.
    EXPECT_EQ(Ini("loginname"), "demo01");
}

}  // namespace
}  // namespace tavlen::testing

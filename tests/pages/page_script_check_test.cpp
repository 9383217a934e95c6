// The start-up check of the page script: the shipped script passes; a missing, cut or
// emptied one is found.
#include <gtest/gtest.h>

#include <filesystem>

#include "pages/page_script.h"
#include "support/program_folder.h"
#include "support/shipped_page_script.h"

namespace tavlen::pages {
namespace {

TEST(PageScriptCheck, TheShippedScriptPassesAndDamagedOnesAreFound) {
    testing::ProgramFolder folder;
    const int shift = folder.edition().CodecShift;
    const std::string script = testing::ShippedPageScriptText();
    ASSERT_FALSE(script.empty());
    // Written and checked with the same shift, so that a failure further down comes from the text
    // and not from its coding.
    ASSERT_TRUE(WritePageScript(folder.appPath(), script, shift).ok());
    const Status sound = CheckPageScript(folder.appPath(), shift);
    EXPECT_TRUE(sound.ok()) << sound.error();

    // Each text breaks one thing; "function abc" is 12 characters long and is swapped for a name
    // of the same length, so only the missing function can give it away.
    struct Case {
        const char* what;
        std::string text;
    } damaged[] = {
        {"half", script.substr(0, script.size() / 2)},
        {"cut in the last function", script.substr(0, script.rfind('}'))},
        {"empty", ""},
        {"no abc", std::string(script).replace(script.find("function abc"), 12, "function abd")},
        {"an open string", script + "\nvar s = 'open;\n"},
        {"an open comment", script + "\n/* open"},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WritePageScript(folder.appPath(), c.text, shift).ok());
        EXPECT_FALSE(CheckPageScript(folder.appPath(), shift).ok());
    }
    std::filesystem::remove(folder.path(kPageScriptFile));
    EXPECT_FALSE(CheckPageScript(folder.appPath(), shift).ok());
}

TEST(PageScriptCheck, BracketsInStringsAndCommentsDoNotCount) {
    // The required functions are defined first, so that the results below depend on the brackets
    // alone.
    std::string defs;
    for (const char* name : kPageScriptFunctions)
        defs += "function " + std::string(name) + "(){}\r";
    // The escaped quote must not end the first string, or the quote after it would open a new one
    // that never closes.
    EXPECT_TRUE(
        CheckPageScriptText(defs + "var a = '}{)(\\'';\r// }\r/* ( */\rvar b = \"[\";\r").ok());
    // One bracket too many is found in both directions, left open here and closed without an
    // opening one below.
    EXPECT_FALSE(CheckPageScriptText(defs + "if (a) {\r").ok());
    EXPECT_FALSE(CheckPageScriptText(defs + "}").ok());
}

}  // namespace
}  // namespace tavlen::pages

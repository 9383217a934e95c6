/*
 * Checks the stages that turn a navigation URL into a page command: percent escapes are decoded,
 * the prefix and one closing slash are stripped, the text is split into object, command and
 * optional integer, and the name is looked up in the command table. Each stage is tested alone
 * with lists of inputs and results. The last test compares the whole table with a written list, so
 * a change to the table needs the same change here.
 */
#include "pages/host/page_command_url.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "pages/host/page_command_table.h"

namespace tavlen::pages {
namespace {

// An escape needs two hex digits; otherwise the percent sign is kept and reading goes on at the
// next character. In "50%%41" the first sign is followed by "%4", so it stays, and "%41" then
// gives "A".
TEST(DecodePercentEscapesTest, DecodesInOnePass) {
    struct Case {
        std::string in;
        // Holds raw bytes, since decoding does not settle on a character set. The zero byte case
        // passes a length of 2, because a plain literal would end at the zero.
        std::string out;
    } cases[] = {
        {"ct.geta%283%29", "ct.geta(3)"},
        {"%2541", "%41"},  // the produced "%" is not decoded again
        {"a%2fb%2Fc", "a/b/c"},
        {"%", "%"},
        {"%4", "%4"},
        {"%zz%4g", "%zz%4g"},
        {"50%%41", "50%A"},
        {"%e4%b8%ad", "\xe4\xb8\xad"},  // UTF-8 bytes of 中
        {"%D6%D0", "\xd6\xd0"},         // GBK bytes of 中
        {"%00x", std::string("\0x", 2)},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodePercentEscapes(c.in), c.out) << c.in;
}

TEST(CommandTextOfUrlTest, StripsPrefixAndOneSlashThenDecodes) {
    EXPECT_EQ(CommandTextOfUrl("happ://ct.geta(3)/"), "ct.geta(3)");
    EXPECT_EQ(CommandTextOfUrl("happ://ct.geta(3)"), "ct.geta(3)");
    // The slash that remains makes the text invalid for ParsePageCommandText, which accepts
    // nothing after the closing bracket.
    EXPECT_EQ(CommandTextOfUrl("happ://ct.geta(3)//"), "ct.geta(3)/");
    EXPECT_EQ(CommandTextOfUrl("happ://ct.geta%283%29/"), "ct.geta(3)");
    EXPECT_EQ(CommandTextOfUrl("happ://ct.geta(3)%2f"), "ct.geta(3)/");  // decoded after the strip
    EXPECT_EQ(CommandTextOfUrl("happ://"), "");
    EXPECT_EQ(CommandTextOfUrl("about:blank"), std::nullopt);
    EXPECT_EQ(CommandTextOfUrl("javascript:;"), std::nullopt);
    EXPECT_EQ(CommandTextOfUrl("HAPP://ct.geta(3)"), std::nullopt);  // the prefix is lower case
    EXPECT_EQ(CommandTextOfUrl("happ:ct.geta(3)"), std::nullopt);
}

// The whole text must fit the form, with no blanks or leftovers. The argument is limited to -32768
// to 32767, and a longer number is refused instead of wrapping round. Letter case is kept as
// written, since ignoring it is left to the table lookup.
TEST(ParsePageCommandTextTest, AcceptsOnlyTheCommandForm) {
    struct Case {
        std::string text;
        bool ok;
        std::string object = "";
        std::string command = "";
        // Stays empty when the text has no brackets, which keeps "ct.czsj" apart from a command
        // sent with 0.
        std::optional<int> argument = std::nullopt;
    } cases[] = {
        {"ct.geta(3)", true, "ct", "geta", 3},
        {"CT.GETA(3)", true, "CT", "GETA", 3},
        {"ct.czsj", true, "ct", "czsj"},
        {"txta.Getjd_zt_A3(12)", true, "txta", "Getjd_zt_A3", 12},
        {"ct.getb2(007)", true, "ct", "getb2", 7},
        {"ct.geta(-0)", true, "ct", "geta", 0},
        {"ct.geta(32767)", true, "ct", "geta", 32767},
        {"ct.geta(-32768)", true, "ct", "geta", -32768},
        {"ct.geta(32768)", false},
        {"ct.geta(-32769)", false},
        {"ct.geta(40000)", false},
        {"ct.geta(99999999999999999999)", false},
        {"ct.geta()", false},
        {"ct.geta( 3)", false},
        {"ct.geta(3 )", false},
        {"ct.geta(+5)", false},
        {"ct.geta(-)", false},
        {"ct.geta(3", false},
        {"ct.geta3)", false},
        {"ct.geta(3))", false},
        {"ct.geta(3)x", false},
        {"ct.geta(3)/", false},
        {" ct.geta(3)", false},
        {"ct .geta", false},
        {"ct.", false},
        {".geta", false},
        {"ct", false},
        {"", false},
        {"c1.geta", false},  // object names are letters
        {"ct.get-a", false},
        {"ct.geta.getb", false},
        {"ct.geta('3')", false},
        {"ct.\xe4\xb8\xad(1)", false},
    };
    for (const auto& c : cases) {
        auto parsed = ParsePageCommandText(c.text);
        // Stops at the first mismatch, because the checks below read through parsed and need it to
        // hold a value when the case expects one.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (!parsed) continue;
        EXPECT_EQ(parsed->object, c.object) << c.text;
        EXPECT_EQ(parsed->command, c.command) << c.text;
        EXPECT_EQ(parsed->argument, c.argument) << c.text;
    }
}

TEST(PageCommandTableTest, FindsCommandsOfTheirObjectWithoutCase) {
    using K = CommandObjectKind;
    ASSERT_NE(FindPageCommand(K::kClasshtml, "GETB"), nullptr);
    // The entry found carries the table's own spelling, whatever case was asked for.
    EXPECT_EQ(FindPageCommand(K::kClasshtml, "getb")->name, "Getb");
    EXPECT_TRUE(FindPageCommand(K::kClasshtml, "getb")->takesInteger);
    EXPECT_FALSE(FindPageCommand(K::kClasshtml, "Czsj")->takesInteger);
    EXPECT_NE(FindPageCommand(K::kHAFormHandler, "getjd_zt_a3"), nullptr);
    // Each command belongs to one object only.
    EXPECT_EQ(FindPageCommand(K::kClasshtml, "Getjd"), nullptr);
    EXPECT_EQ(FindPageCommand(K::kHAFormHandler, "getb"), nullptr);
    EXPECT_EQ(FindPageCommand(K::kClasshtml, "nosuch"), nullptr);
    // Names are unique without regard to case.
    for (const auto& a : PageCommandTable()) {
        int same = 0;
        // Each entry matches itself once, so a count of 1 means that no other entry has the same
        // name, not even under the other object.
        for (const auto& b : PageCommandTable()) same += EqualsIgnoreCase(a.name, b.name);
        EXPECT_EQ(same, 1) << a.name;
    }
}

TEST(PageCommandTableTest, HoldsExactlyTheCommandsThatPagesSend) {
    using K = CommandObjectKind;
    struct Command {
        std::string object;  // "ct" or "txta"
        std::string name;    // lower case
        bool takesInteger;
        // Gives std::set its order and the final comparison its equality. The flag is part of
        // both, so a command with the right name but the wrong takesInteger makes the sets differ.
        auto operator<=>(const Command&) const = default;
    };
    std::set<Command> expected;
    for (const char* name :
         {"geta",        "getb",   "getc",          "getd",    "gete",       "getcombo",
          "getbj",       "getpz",  "getfk",         "xjstlx",  "jhstlx",     "getth",
          "geta2",       "getb2",  "getc2",         "getd2",   "gete2",      "getcombo2",
          "getjd_tklx",  "ztxhlx", "getjd_zt_tklx", "getabfz", "getziti_xh", "getziti",
          "getcombo_fz", "txxztf", "txset",         "txfzset", "zjsj",       "thxx",
          "xtjr",        "thxx2",  "xtjr2",         "kmjd"})
        expected.insert({"ct", name, true});
    for (const char* name : {"ct2", "ct", "jmfa1", "czsj", "czbsj", "zwmxdisp", "ctcza", "ctwzst"})
        expected.insert({"ct", name, false});
    for (const char* name : {"getjd", "ztxh", "getjd_zt", "getjd_fz", "getjd_zt_a3"})
        expected.insert({"txta", name, true});

    std::set<Command> table;
    for (const auto& c : PageCommandTable()) {
        std::string lower(c.name);
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        table.insert({c.object == K::kClasshtml ? "ct" : "txta", lower, c.takesInteger});
    }
    // Sets swallow repeated entries; the test above is what guards against duplicates.
    EXPECT_EQ(table, expected);
}

}  // namespace
}  // namespace tavlen::pages

/*
 * Pins down the script-fragment parser: one test cuts inline script into statements, one
 * classifies single statements, and one decodes quoted literals. The tests share no state, so each
 * input stands beside its full expected result.
 */
#include "support/browser/page_statements.h"

#include <gtest/gtest.h>

namespace tavlen::platform::browser {
namespace {

using Kind = PageStatement::Kind;

TEST(PageStatementsTest, SplitsOutsideQuotesAndBrackets) {
    // The semicolon inside 'A;B' must not cut the third call, so this gives three statements
    // rather than four, and the closing semicolon adds no empty one.
    EXPECT_EQ(
        SplitStatements("abc(this,'ksda');window.location.href='happ://ct.geta(5)';"
                        "doselecttp(6,'A;B',this);"),
        (std::vector<std::string>{"abc(this,'ksda')", "window.location.href='happ://ct.geta(5)'",
                                  "doselecttp(6,'A;B',this)"}));
    // A line break ends a statement too, the escaped quote does not close its string, and the
    // empty pieces around ";;" are dropped.
    EXPECT_EQ(SplitStatements(" a() \n b(\"x;\\\"y\") ;; "),
              (std::vector<std::string>{"a()", "b(\"x;\\\"y\")"}));
    EXPECT_TRUE(SplitStatements("  ").empty());
}

TEST(PageStatementsTest, RecognisesOurForms) {
    struct Case {
        std::string text;
        Kind kind;
        std::string name;
        // A navigation holds its decoded target, an assignment its raw right side with quotes kept
        // ('A'), and a return with a comma list its last expression.
        std::string value;
        // Raw argument texts, cut at top-level commas: quotes and expressions such as
        // 'ksda'+this.name stay as written.
        std::vector<std::string> args;
    } cases[] = {
        {"location.href='happ://ct.getb(1)'", Kind::kNavigate, "", "happ://ct.getb(1)", {}},
        {"window.location.href = \"happ://ct.getth(5)\"",
         Kind::kNavigate,
         "",
         "happ://ct.getth(5)",
         {}},
        {"document.location.href='a'", Kind::kNavigate, "", "a", {}},
        {"location='happ://ct.ct'", Kind::kNavigate, "", "happ://ct.ct", {}},
        {"window.location.href('happ://ct.geta(5)')",
         Kind::kBadNavigate,
         "",
         "happ://ct.geta(5)",
         {"'happ://ct.geta(5)'"}},
        {"abc(this,'ksda'+this.name)", Kind::kCall, "abc", "", {"this", "'ksda'+this.name"}},
        {"doselecttpb(99912,'C',this,this.value)",
         Kind::kCall,
         "doselecttpb",
         "",
         {"99912", "'C'", "this", "this.value"}},
        {"showall()", Kind::kCall, "showall", "", {}},
        {"ss=2", Kind::kAssign, "ss", "2", {}},
        {"ssza='A'", Kind::kAssign, "ssza", "'A'", {}},
        {"return false", Kind::kReturn, "", "false", {"false"}},
        {"return false,expandIt('Y1')",
         Kind::kReturn,
         "",
         "expandIt('Y1')",
         {"false", "expandIt('Y1')"}},
        {"return(false)", Kind::kReturn, "", "(false)", {"(false)"}},
        {"location.href=base+'x'", Kind::kOther, "", "", {}},
        {"a==b", Kind::kOther, "", "", {}},
        {"f(a)(b)", Kind::kOther, "", "", {}},
        {"if(x)y()", Kind::kOther, "", "", {}},
        {"returnx()", Kind::kCall, "returnx", "", {}},
    };
    // Streaming the input text names the failing case, as the loop runs through all of them.
    for (const auto& c : cases) {
        PageStatement s = ParseStatement(c.text);
        EXPECT_EQ(s.kind, c.kind) << c.text;
        EXPECT_EQ(s.name, c.name) << c.text;
        EXPECT_EQ(s.value, c.value) << c.text;
        EXPECT_EQ(s.args, c.args) << c.text;
    }
}

TEST(PageStatementsTest, ReadsStringLiterals) {
    EXPECT_EQ(StringLiteral("'abc'"), "abc");
    EXPECT_EQ(StringLiteral(" \"a'b\" "), "a'b");
    EXPECT_EQ(StringLiteral("'it\\'s \\\\ \\n'"), "it's \\ \n");
    EXPECT_EQ(StringLiteral("'\\u4e2d\\x41'"), "中A");
    EXPECT_EQ(StringLiteral("'中文'"), "中文");
    EXPECT_EQ(StringLiteral("'a'+'b'"), std::nullopt);
    EXPECT_EQ(StringLiteral("'abc"), std::nullopt);
    EXPECT_EQ(StringLiteral("abc"), std::nullopt);
    EXPECT_EQ(StringLiteral("'\\u12'"), std::nullopt);
}

}  // namespace
}  // namespace tavlen::platform::browser

/*
 * Feeds fixed inputs to SanitizeBankHtml and compares each result with an exact string, then does
 * the same for the escaping helpers HtmlEscape, QuoteAttr and JsQuoted. The table tests loop over
 * Case rows with EXPECT_EQ, so a failing row prints its input and the later rows still run.
 * ParsedTags gives a second view of the same output: it passes the sanitized text to the browser's
 * parser and lists the elements that come out. The tests share no state and can run in any order.
 */
#include "pages/bank_html.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "pages/html_text.h"
#include "support/browser/html_document.h"

namespace tavlen::pages {
namespace {

// The expected text is compared byte for byte, so it fixes quoting, letter case and spacing as
// well as content.
struct Case {
    const char* input;
    const char* expected;
};

TEST(BankHtml, KeepsFormattingAndTextAsWritten) {
    // Kept tags are rewritten in one form: names in lower case, values in double quotes. Text is
    // left alone, so a bare "&" and a "<" before a blank stay as they are.
    const Case cases[] = {
        {"阿司匹林<br>H<sub>2</sub>O", "阿司匹林<br>H<sub>2</sub>O"},
        {"<b>粗</b> & a<b", "<b>粗</b> & a"},  // the input ends inside a tag
        {"<TABLE border=1><TR><TD>x</TD></TR></TABLE>",
         "<table border=\"1\"><tr><td>x</td></tr></table>"},
        {"<font color=red face='宋体'>字</font>", "<font color=\"red\" face=\"宋体\">字</font>"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<img src='pic/a.gif' alt=\"a\">", "<img src=\"pic/a.gif\" alt=\"a\">"},
        {"<img src='help/testimages/%e5%9b%be.gif'>",
         "<img src=\"help/testimages/%e5%9b%be.gif\">"},
        {"<td background='skin/a..b.jpg'>x</td>", "<td background=\"skin/a..b.jpg\">x</td>"},
    };
    for (const Case& c : cases) EXPECT_EQ(SanitizeBankHtml(c.input), c.expected) << c.input;
}

TEST(BankHtml, DropsScriptEventsIdsAndDangerousUrls) {
    // Removal has three depths. Script, style, iframe and textarea go with their content, an
    // unknown tag goes alone, and a refused attribute leaves its tag in place. Values are decoded
    // before the check, so "jav&#x61;script:" is seen as "javascript:". In the "<scr<script>ipt>"
    // row the first ">" ends one unknown tag, which leaves "ipt>alert(1)" as plain text.
    const Case cases[] = {
        {"a<script>location.href='happ://ct.czsj'</script>b", "ab"},
        {"a<SCRIPT src=x.js></SCRIPT >b", "ab"},
        {"<img src=x onerror=alert(1)>", "<img src=\"x\">"},
        {"<img src=javascript:alert(1)>", "<img>"},
        {"<img src=' JaVaScRiPt:alert(1)'>", "<img>"},
        {"<img src='jav&#x61;script:alert(1)'>", "<img>"},
        {"<img src=happ://ct.czsj>", "<img>"},
        {"<a href='happ://ct.czsj'>点</a>", "<a>点</a>"},
        {"<span id=ksda name=x class=c>B</span>", "<span class=\"c\">B</span>"},
        {"<div style='background:url(javascript:x)'>t</div>", "<div>t</div>"},
        {"<div style='color:red'>t</div>", "<div style=\"color:red\">t</div>"},
        {"<iframe src=x>inner <b>text</b></iframe>after", "after"},
        {"<form action='happ://txta.Getjd(1)'><input type=submit></form>ok", "ok"},
        {"<textarea><img src=x onerror=alert(1)></textarea>t", "t"},
        {"<!-- <script>alert(1)</script> -->t", "t"},
        {"<!--> <b>x</b>", " <b>x</b>"},
        {"<scr<script>ipt>alert(1)</script>", "ipt>alert(1)"},
        {"<b title=\"a\"onclick=\"x\">t</b>", "<b title=\"a\">t</b>"},
        {"<b title='\"><script>x</script>'>t</b>", "<b title=\"&quot;><script>x</script>\">t</b>"},
        {"<svg onload=alert(1)><style>x</style>y", "y"},
        {"t<img src=x onerror=alert(1)", "t"},  // the input ends inside the tag
        {"<meta http-equiv=refresh content='0;url=happ://ct.czsj'>t", "t"},
        {"</ script>t<?php x ?>u<!DOCTYPE html>v", "tuv"},
    };
    for (const Case& c : cases) EXPECT_EQ(SanitizeBankHtml(c.input), c.expected) << c.input;
}

// Every element of the sanitized text, as the browser's parser builds them.
std::vector<std::string> ParsedTags(const std::string& html) {
    // The wrapper marks where the tested text begins, so elements the parser adds around it are
    // not counted.
    platform::browser::HtmlDocument doc("<div id=host>" + html + "</div>");
    std::vector<std::string> tags;
    platform::browser::HtmlNode* host = doc.FindById("host");
    for (platform::browser::HtmlNode* e : doc.Elements()) {
        // The walk starts at the parent, so the host itself is not listed, and the break adds an
        // element once however deep it lies.
        for (platform::browser::HtmlNode* p = e->parent; p; p = p->parent) {
            if (p == host) {
                tags.push_back(e->tag);
                break;
            }
        }
    }
    return tags;
}

// Bank texts reach only files inside the program folder: no absolute path, no other scheme,
// no step out of the folder, however it is escaped.
TEST(BankHtml, AddressesStayInsideTheProgramFolder) {
    // A refused address removes the attribute and keeps the tag. Backslashes count as separators
    // and percent escapes are decoded in either case, so "help/%2e%2E/%2e%2e/x.png" is judged as
    // "help/../../x.png". Dots inside a name are no step upwards: "skin/a..b.jpg" is kept in the
    // first test.
    const Case cases[] = {
        {"<img src='/home/user/secret.png'>", "<img>"},
        {"<img src='file:///home/user/secret.png'>", "<img>"},
        {"<img src=' FILE:/etc/x.png'>", "<img>"},
        {"<img src='//127.0.0.1/x.png'>", "<img>"},
        {"<img src='\\\\server\\x.png'>", "<img>"},
        {"<img src='help\\..\\..\\x.png'>", "<img>"},
        {"<img src='../x.png'>", "<img>"},
        {"<img src='help/../../x.png'>", "<img>"},
        {"<img src='help/%2e%2E/%2e%2e/x.png'>", "<img>"},
        {"<img src='help%2f..%2f..%2fx.png'>", "<img>"},
        {"<img src='%2fetc%2fx.png'>", "<img>"},
        {"<img src='http://example.org/a.gif'>", "<img>"},
        {"<img src='tavlen-page://b1/etc/x.png'>", "<img>"},
        {"<img src='c:/x.png'>", "<img>"},
        {"<table background='/home/user/bg.jpg'><tr><td background='file:///x.jpg'>t</td></tr>"
         "</table>",
         "<table><tr><td>t</td></tr></table>"},
        {"<p background='..'>t</p>", "<p>t</p>"},
    };
    for (const Case& c : cases) EXPECT_EQ(SanitizeBankHtml(c.input), c.expected) << c.input;
}

// One tag with very many attributes (a hostile or broken text) takes time in proportion to its
// length, not to the square of the attributes.
TEST(BankHtml, ManyAttributesOfOneTagTakeLinearTime) {
    // The 80000 attributes come to about 709,000 characters. Comparing each with those before it
    // would need some 3.2 billion comparisons.
    std::string tag = "<b";
    for (int i = 0; i < 80000; ++i) tag += " a" + std::to_string(i) + "=1";
    tag += " title=t>x</b>";
    // A steady clock is not moved by changes to the system time, which could otherwise spoil the
    // measurement.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SanitizeBankHtml(tag), "<b title=\"t\">x</b>");
    const auto taken = std::chrono::steady_clock::now() - start;
    EXPECT_LT(taken, std::chrono::seconds(2));
}

TEST(BankHtml, DroppedMarkupCannotCompleteAStrayBracketIntoATag) {
    // Removing the markup after a stray "<" would join the bracket to the text behind it: "<" and
    // "img src=x" would become a tag. The bracket is therefore written as "&lt;", once for each
    // stray one, and also before a kept tag or at the end of the text.
    const Case cases[] = {
        {"<<script>x</script>img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)>"},
        {"<<!-- c -->img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)>"},
        {"<<foo>svg onload=alert(1)>", "&lt;svg onload=alert(1)>"},
        {"<<?x>img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)>"},
        {"<</x>img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)>"},
        {"<<<textarea>t</textarea>iframe src=x>", "&lt;&lt;iframe src=x>"},
        {"a<", "a&lt;"},
        {"<<b>x</b>", "&lt;<b>x</b>"},
    };
    for (const Case& c : cases) {
        std::string out = SanitizeBankHtml(c.input);
        EXPECT_EQ(out, c.expected) << c.input;
        // The only element these rows may produce is b; a row that yields no elements passes
        // without a comparison.
        for (const std::string& tag : ParsedTags(out)) EXPECT_EQ(tag, "b") << c.input;
    }
    // A text that ends in "<" followed on the page by another text.
    EXPECT_TRUE(
        ParsedTags(SanitizeBankHtml("题干<") + SanitizeBankHtml("img src=x onerror=a()>")).empty());
}

TEST(BankHtml, OutputIsStable) {
    // Both inputs need rewriting on the first pass, such as missing quotes or a dropped onclick.
    // The second pass must then find nothing left to change.
    const char* inputs[] = {"<b class=x onclick=y>t</b><img src='a b.gif'>",
                            "<p align=center>x<br/>y</p>"};
    for (const char* in : inputs) {
        std::string once = SanitizeBankHtml(in);
        EXPECT_EQ(SanitizeBankHtml(once), once) << in;
    }
}

TEST(HtmlText, EscapesPlainTextAttributesAndScriptStrings) {
    EXPECT_EQ(HtmlEscape("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    // The value is wrapped in single quotes, so a single quote inside it has to be escaped or it
    // would end the attribute.
    EXPECT_EQ(QuoteAttr("宋体 x'y"), "'宋体 x&#39;y'");
    EXPECT_EQ(JsQuoted("AB"), "'AB'");
    // "<" is escaped too, because "</script" would end the script element even inside a string.
    EXPECT_EQ(JsQuoted("a'b\"c\\d</script>\n"), "'a\\x27b\\x22c\\x5cd\\x3c/script\\x3e\\x0a'");
    // The three bytes are U+2028, which older JavaScript treats as a line end inside a string;
    // other non-ASCII text passes unchanged.
    EXPECT_EQ(JsQuoted("中\xE2\x80\xA8"), "'中\\u2028'");
}

}  // namespace
}  // namespace tavlen::pages

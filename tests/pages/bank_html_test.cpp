#include "pages/bank_html.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/html_text.h"
#include "support/browser/html_document.h"

namespace tavlen::pages {
namespace {

struct Case {
    const char* input;
    const char* expected;
};

TEST(BankHtml, KeepsFormattingAndTextAsWritten) {
    const Case cases[] = {
        {"阿司匹林<br>H<sub>2</sub>O", "阿司匹林<br>H<sub>2</sub>O"},
        {"<b>粗</b> & a<b", "<b>粗</b> & a"},  // the input ends inside a tag
        {"<TABLE border=1><TR><TD>x</TD></TR></TABLE>",
         "<table border=\"1\"><tr><td>x</td></tr></table>"},
        {"<font color=red face='宋体'>字</font>", "<font color=\"red\" face=\"宋体\">字</font>"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<img src='pic/a.gif' alt=\"a\">", "<img src=\"pic/a.gif\" alt=\"a\">"},
        {"<img src=\"http://example.org/a.gif\">", "<img src=\"http://example.org/a.gif\">"},
    };
    for (const Case& c : cases) EXPECT_EQ(SanitizeBankHtml(c.input), c.expected) << c.input;
}

TEST(BankHtml, DropsScriptEventsIdsAndDangerousUrls) {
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
    browser::HtmlDocument doc("<div id=host>" + html + "</div>");
    std::vector<std::string> tags;
    browser::HtmlNode* host = doc.FindById("host");
    for (browser::HtmlNode* e : doc.Elements()) {
        for (browser::HtmlNode* p = e->parent; p; p = p->parent) {
            if (p == host) {
                tags.push_back(e->tag);
                break;
            }
        }
    }
    return tags;
}

TEST(BankHtml, DroppedMarkupCannotCompleteAStrayBracketIntoATag) {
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
        for (const std::string& tag : ParsedTags(out)) EXPECT_EQ(tag, "b") << c.input;
    }
    // A text that ends in "<" followed on the page by another text.
    EXPECT_TRUE(
        ParsedTags(SanitizeBankHtml("题干<") + SanitizeBankHtml("img src=x onerror=a()>")).empty());
}

TEST(BankHtml, OutputIsStable) {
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
    EXPECT_EQ(QuoteAttr("宋体 x'y"), "'宋体 x&#39;y'");
    EXPECT_EQ(JsQuoted("AB"), "'AB'");
    EXPECT_EQ(JsQuoted("a'b\"c\\d</script>\n"), "'a\\x27b\\x22c\\x5cd\\x3c/script\\x3e\\x0a'");
    EXPECT_EQ(JsQuoted("中\xE2\x80\xA8"), "'中\\u2028'");
}

}  // namespace
}  // namespace tavlen::pages

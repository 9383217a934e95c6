/*
 * Checks the headless browser on small pages written as strings. A test writes a page, acts on it
 * by clicking, choosing, typing or running a script, and then reads the elements back. Commands
 * that a page sends by navigating to a happ: address reach the navigation hook, which the fixture
 * uses to collect them in order. Together the two views show both what a handler changed on the
 * page and what it told the program.
 */
#include "support/browser/headless_browser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tavlen::platform::browser {
namespace {

// GoogleTest builds a new fixture for each test, so neither a page nor a list of commands carries
// over from one test to the next.
class HeadlessBrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // This path is the front part of the icon addresses expected below, such as
        // /app/skin/public/tick.gif.
        browser.SetAppPath("/app");
        // The hook stays in place across WritePage calls; a test that sets its own hook no longer
        // fills sent.
        browser.SetNavigationHook([this](const std::string& url) { sent.push_back(url); });
    }
    HeadlessBrowser browser;
    std::vector<std::string> sent;
};

TEST_F(HeadlessBrowserTest, ReadsElementsByIdThenByName) {
    browser.WritePage(
        "<div id=txzt_z5 style='display:none'>,,,5</div>"
        "<span id=ksda>  A <b>中文</b>\n  B<br>下一行 </span>"
        "<textarea name='ID_5'>\n已保存的答案</textarea>"
        "<input name=dup value=byname><input id=dup value=byid>"
        "<select id=selectAge2><option value=''>答案</option><option value='B' selected>B</option>"
        "</select>");
    EXPECT_EQ(browser.ElementText("txzt_z5"), ",,,5");
    // Runs of blanks, the source line break among them, shrink to one space and the outer ones
    // vanish; only the br makes a new line. The inner HTML on the next line keeps them all.
    EXPECT_EQ(browser.ElementText("ksda"), "A 中文 B\n下一行");
    EXPECT_EQ(browser.ElementHtml("ksda"), "  A <b>中文</b>\n  B<br>下一行 ");
    // HTML parsing drops a line break that directly follows the textarea start tag, so the value
    // begins with the text itself.
    EXPECT_EQ(browser.ElementValue("ID_5"), "已保存的答案");  // a text area found by its name
    EXPECT_EQ(browser.ElementValue("dup"), "byid");           // an id wins over an earlier name
    EXPECT_EQ(browser.ElementValue("selectAge2"), "B");
    // A div has no value, yet it exists and so yields a string; nullopt is left for elements that
    // are not found.
    EXPECT_EQ(browser.ElementValue("txzt_z5"), "");
    EXPECT_EQ(browser.ElementText("nosuch"), std::nullopt);
    EXPECT_EQ(browser.ElementValue("nosuch"), std::nullopt);
    EXPECT_EQ(browser.ElementChecked("nosuch"), std::nullopt);
    EXPECT_EQ(browser.ElementText(""), std::nullopt);
}

TEST_F(HeadlessBrowserTest, ControlDefaultsFollowTheMarkup) {
    browser.WritePage(
        "<input type=checkbox id=a checked><input type=checkbox id=b>"
        "<input type=radio id=r>"
        "<select id=s1><option>甲</option><option value=2>乙</option></select>"
        "<select id=s2><option value=1 selected>1</option><option value=2 selected>2</option>"
        "</select>");
    EXPECT_EQ(browser.ElementChecked("a"), true);
    EXPECT_EQ(browser.ElementChecked("b"), false);
    // A radio button without a value attribute reads as "on", the HTML default.
    EXPECT_EQ(browser.ElementValue("r"), "on");
    EXPECT_EQ(browser.ElementValue("s1"), "甲");  // no selection: the first option's text
    EXPECT_EQ(browser.ElementValue("s2"), "2");   // the last one marked
    EXPECT_TRUE(browser.SetElementValue("s1", "2"));
    EXPECT_EQ(browser.ElementValue("s1"), "2");
    // Success does not mean that an option matched: no option has the value 9, and the call clears
    // the choice and still returns true.
    EXPECT_TRUE(browser.SetElementValue("s1", "9"));
    EXPECT_EQ(browser.ElementValue("s1"), "");  // nothing chosen
}

TEST_F(HeadlessBrowserTest, WritesReplaceContentAndKeepItFindable) {
    browser.WritePage("<span id=stgj>old</span><span id=zwqk></span><div id=box></div>");
    ASSERT_TRUE(
        browser.SetElementHtml("stgj", "<font color='red'>记录 &amp; <i id=inner>1</i></font>"));
    // The HTML is written out again from the node tree, so attribute values come back in double
    // quotes however they were written, and the ampersand stays escaped.
    EXPECT_EQ(browser.ElementHtml("stgj"),
              "<font color=\"red\">记录 &amp; <i id=\"inner\">1</i></font>");
    // The i element came in with the write above, so lookup by id has to see nodes made after the
    // page was parsed.
    EXPECT_EQ(browser.ElementText("inner"), "1");
    ASSERT_TRUE(browser.SetElementText("zwqk", "主观题 <b>\n第二行"));
    EXPECT_EQ(browser.ElementText("zwqk"), "主观题 <b>\n第二行");
    // SetElementText does not parse its input: the b tag is escaped as plain text, and the line
    // break becomes a br.
    EXPECT_EQ(browser.ElementHtml("zwqk"), "主观题 &lt;b&gt;<br>第二行");
    ASSERT_TRUE(browser.SetElementStyle("box", "display", "none"));
    EXPECT_FALSE(browser.Displayed("box"));
    ASSERT_TRUE(browser.SetElementStyle("box", "DISPLAY", "block"));
    // The property name is matched without regard to case, and the old value is replaced, so a
    // single display entry remains.
    EXPECT_EQ(browser.Attribute("box", "style"), "display: block;");
    EXPECT_TRUE(browser.Displayed("box"));
    EXPECT_FALSE(browser.SetElementHtml("nosuch", "x"));
    EXPECT_FALSE(browser.SetElementText("nosuch", "x"));
    EXPECT_FALSE(browser.SetElementStyle("nosuch", "color", "red"));
    // A new page drops everything of the old one.
    browser.WritePage("<p>new</p>");
    EXPECT_EQ(browser.ElementText("stgj"), std::nullopt);
    // Only the two WritePage calls count; writes to single elements do not.
    EXPECT_EQ(browser.pagesWritten(), 2);
}

// HTML parsing closes a form placed directly inside a table at once, but still ties the controls
// that follow to it until the form's end tag. Field lookup therefore has to use that tie and not
// the tree.
TEST_F(HeadlessBrowserTest, FormFieldsFollowTheParsersFormAssociation) {
    browser.WritePage(
        "<form id=f0><input name=a value=1><input type=image name=a value=img></form>"
        "<table><form method=POST action='happ://txta.Getjd_zt_A3(3)'>"
        "<tr><td><textarea name=IDAA_1>表格里的</textarea></td></tr></form></table>"
        "<input name=after value=outside>");
    // The text field supplies the value although an image button in the same form has the same
    // name.
    EXPECT_EQ(browser.FormFieldValue(0, "a"), "1");
    EXPECT_EQ(browser.FormFieldValue(1, "IDAA_1"), "表格里的");
    EXPECT_EQ(browser.FormFieldValue(1, "after"), std::nullopt);  // after the form's end tag
    EXPECT_EQ(browser.FormFieldValue(2, "a"), std::nullopt);
    // The text area is not inside the form element, yet belongs to it.
    auto forms = browser.document().Forms();
    // An ASSERT, because forms[1] is read next and must exist.
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_TRUE(forms[1]->children.empty());
}

// Covers a whole click: the tick, the collected letters, the icon and the commands. The onclick
// values are unquoted, so a blank or ">" inside them would end the attribute and cut the script
// short.
TEST_F(HeadlessBrowserTest, OptionClickTicksRunsPageEffectsThenSendsCommandsInOrder) {
    // The practice page's option input: two commands and the page script's effects.
    browser.WritePage(
        "<span id=ksdaID_5_5></span><img id=img95999 src=''>"
        "<input type=checkbox id='ID_3_A@5' name=ID_5_5 value='A' "
        "onclick=abc(this,'ksda'+this.name);window.location.href='happ://ct.getth(5)';"
        "window.location.href='happ://ct.geta2(5)';doselecttp(95999,'AC',this);>"
        "<input type=checkbox id='ID_3_C@5' name=ID_5_5 value='C' "
        "onclick=abc(this,'ksda'+this.name);window.location.href='happ://ct.getth(5)';"
        "window.location.href='happ://ct.getc2(5)';doselecttp(95999,'AC',this);>");
    ASSERT_TRUE(browser.Click("ID_3_C@5"));
    EXPECT_EQ(browser.ElementText("ksdaID_5_5"), "C");
    // Only C is ticked while the key is AC, hence the cross; the next click completes the pair and
    // the icon turns to a tick.
    EXPECT_EQ(browser.Attribute("img95999", "src"), "/app/skin/public/cross.gif");
    ASSERT_TRUE(browser.Click("ID_3_A@5"));
    EXPECT_EQ(browser.ElementText("ksdaID_5_5"), "AC");  // letters in page order
    EXPECT_EQ(browser.Attribute("img95999", "src"), "/app/skin/public/tick.gif");
    // Each click sends its getth command before the one for its option, so two clicks give four
    // entries.
    EXPECT_EQ(sent, (std::vector<std::string>{"happ://ct.getth(5)", "happ://ct.getc2(5)",
                                              "happ://ct.getth(5)", "happ://ct.geta2(5)"}));
    ASSERT_TRUE(browser.Click("ID_3_C@5"));  // a check box unticks again
    EXPECT_EQ(browser.ElementChecked("ID_3_C@5"), false);
    EXPECT_EQ(browser.ElementText("ksdaID_5_5"), "A");
}

TEST_F(HeadlessBrowserTest, CommandsSeeTheEffectsOfTheirClick) {
    browser.WritePage(
        "<span id=ksda></span><label id=lb for='ID_1_B@4'> B、选项</label>"
        "<input type=radio id='ID_1_A@4' name=ID_1 value='A' "
        "onclick=\"abc(this,'ksda');location.href='happ://ct.geta(4)';\">"
        "<input type=radio id='ID_1_B@4' name=ID_1 value='B' "
        "onclick=\"abc(this,'ksda');location.href='happ://ct.getb(4)';\">");
    std::vector<std::string> seen;
    // The hook reads the page while the command is being delivered, so each entry records what the
    // program would see at that moment. The letter must already be there, because abc stands
    // before the navigation in the handler.
    browser.SetNavigationHook([&](const std::string& url) {
        seen.push_back(url + " " + browser.ElementText("ksda").value_or("?"));
    });
    ASSERT_TRUE(browser.Click("lb"));  // a label clicks its option
    ASSERT_TRUE(browser.Click("ID_1_A@4"));
    EXPECT_EQ(seen, (std::vector<std::string>{"happ://ct.getb(4) B", "happ://ct.geta(4) A"}));
    // The label had ticked B; clicking A unticked it, as both radio buttons are named ID_1.
    EXPECT_EQ(browser.ElementChecked("ID_1_B@4"), false);  // one radio of a group
}

TEST_F(HeadlessBrowserTest, LinksIconsAndFoldOuts) {
    browser.WritePage(
        "<a href='happ://ct.getbj(7)'><img src='/app/help/tkcsimg/标记试题.gif' id=img7 "
        "onclick='doselect(7);'></a>"
        "<DIV class=showchild id=T1Child><A id=open onclick=\"expandIt('T1'); return false,"
        "expandIt('Y1'); return false\" href='javascript:;'>显示</A></DIV>"
        "<DIV class=child id=Y1Child>答案</DIV>"
        "<DIV class=showchild id=TT7_2Child></DIV><DIV class=child id=YY7_2Child></DIV>"
        "<a id=plain href='javascript:;'>x</a>"
        "<a id=stop href='happ://ct.czsj' onclick='return false'>x</a>");
    ASSERT_TRUE(browser.Click("img7"));
    // The click lands on the image, whose handler swaps the icon, and then reaches the link around
    // it, which sends the command.
    EXPECT_EQ(sent, std::vector<std::string>{"happ://ct.getbj(7)"});
    EXPECT_EQ(browser.Attribute("img7", "src"), "/app/help/tkcsimg/已经标记.gif");
    EXPECT_FALSE(browser.Displayed("Y1Child"));
    // The handler splits into three statements. The second is a return with a comma list, and its
    // expandIt('Y1') must still be evaluated, so T1 folds away and Y1 opens; the third is not
    // reached.
    ASSERT_TRUE(browser.Click("open"));
    EXPECT_FALSE(browser.Displayed("T1Child"));
    EXPECT_TRUE(browser.Displayed("Y1Child"));
    ASSERT_TRUE(browser.Click("plain"));
    ASSERT_TRUE(browser.Click("stop"));
    // Still only the command from the image: a "javascript:;" link goes nowhere, and return false
    // cancels the link of the other.
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(browser.otherNavigations().empty());
    // Puts the fold-outs back: the showchild block is visible again and the child block hidden.
    // showall below does the reverse for both pairs.
    ASSERT_TRUE(browser.RunScript("hideall()"));
    EXPECT_TRUE(browser.Displayed("T1Child"));
    EXPECT_FALSE(browser.Displayed("Y1Child"));
    ASSERT_TRUE(browser.RunScript("showall()"));
    EXPECT_TRUE(browser.Displayed("Y1Child"));
    EXPECT_TRUE(browser.Displayed("YY7_2Child"));
    EXPECT_FALSE(browser.Displayed("TT7_2Child"));
}

TEST_F(HeadlessBrowserTest, CallFormOfLocationStopsTheHandlerAsInTheBrowser) {
    // Chromium has no location.href(...) call: the statement throws and nothing after it runs.
    browser.WritePage(
        "<span id=ksda></span><img id=img6>"
        "<input type=radio id=o name=ID_1 value='A' onclick=abc(this,'ksda');"
        "window.location.href('happ://ct.geta(5)');doselecttp(6,'A',this);>");
    ASSERT_TRUE(browser.Click("o"));
    EXPECT_EQ(browser.ElementText("ksda"), "A");
    EXPECT_TRUE(sent.empty());
    // The image was written without a src, so nullopt proves that doselecttp, which stands after
    // the failing statement, did not run.
    EXPECT_EQ(browser.Attribute("img6", "src"), std::nullopt);
}

TEST_F(HeadlessBrowserTest, DropDownChoiceSendsItsCommands) {
    browser.WritePage(
        "<img id=img5512><select name='selectAge5_2' id='selectAge5_2' "
        "onchange=window.location.href='happ://ct.getth(5)';"
        "window.location.href='happ://ct.getcombo2(2)';doselecttpb(5512,'D',this,this.value);>"
        "<option value='' selected>答案</option><option value='A'>A</option>"
        "<option value='D'>D</option></select>");
    EXPECT_EQ(browser.ElementValue("selectAge5_2"), "");
    // Choosing an option also runs the onchange handler, so the icon and both commands follow from
    // this one call.
    ASSERT_TRUE(browser.Choose("selectAge5_2", "D"));
    EXPECT_EQ(browser.ElementValue("selectAge5_2"), "D");
    EXPECT_EQ(browser.Attribute("img5512", "src"), "/app/skin/public/tick.gif");
    EXPECT_EQ(sent, (std::vector<std::string>{"happ://ct.getth(5)", "happ://ct.getcombo2(2)"}));
    // Choose fails for a value that no option offers, and below for an element that is not a
    // drop-down.
    EXPECT_FALSE(browser.Choose("selectAge5_2", "E"));
    EXPECT_FALSE(browser.Choose("img5512", "A"));
}

TEST_F(HeadlessBrowserTest, SubmitSendsButtonThenFormCommand) {
    browser.WritePage(
        "<form method=POST action='happ://txta.Getjd(8)'><input id=save type=submit value=保存答案>"
        "</p><textarea name='ID_8'></textarea></form>"
        "<form action='happ://ct.x(1)'><input name=q><input id=go type=submit></form>");
    ASSERT_TRUE(browser.Type("ID_8", "我的答案"));
    EXPECT_EQ(browser.ElementValue("ID_8"), "我的答案");
    ASSERT_TRUE(browser.Click("save"));
    ASSERT_TRUE(browser.Type("q", "a b"));
    ASSERT_TRUE(browser.Click("go"));  // a GET form appends its fields, as a browser does
    // The POST form sends its action unchanged, without the typed text. The other form has no
    // method and so is a GET: its field is appended, with the blank as a plus sign. The unnamed
    // submit button adds nothing.
    EXPECT_EQ(sent, (std::vector<std::string>{"happ://txta.Getjd(8)", "happ://ct.x(1)?q=a+b"}));
    EXPECT_FALSE(browser.Type("nosuch", "x"));
}

TEST_F(HeadlessBrowserTest, KeypadHookTicksAndUnticksTheOption) {
    const std::string options =
        "<span id=ksda></span><img id=img6>"
        "<input type=checkbox id='ID_1_A@5' name=ID_1 value='A' "
        "onclick=abc(this,'ksda');window.location.href='happ://ct.geta(5)';"
        "doselecttp(6,'B',this);>"
        "<input type=checkbox id='ID_1_B@5' name=ID_1 value='B' "
        "onclick=abc(this,'ksda');window.location.href='happ://ct.getb(5)';"
        "doselecttp(6,'B',this);>";
    browser.WritePage(options);
    // The same script is accepted further down, once the page declares the variables and check().
    EXPECT_FALSE(browser.RunScript("ss=1;ssz=1;ssza='B';check();"));  // no hook on this page
    EXPECT_EQ(browser.ElementChecked("ID_1_B@5"), false);

    // The body of check() is empty, so the ticking seen below is done by the browser class when it
    // recognises the call.
    browser.WritePage("<script>var ss;var ssz;var ssza;function check(){}</script>" + options);
    ASSERT_TRUE(browser.RunScript("ss=1;ssz=1;ssza='B';check();"));
    EXPECT_EQ(browser.ElementChecked("ID_1_B@5"), true);
    EXPECT_EQ(browser.ElementText("ksda"), "B");
    EXPECT_EQ(browser.Attribute("img6", "src"), "/app/skin/public/tick.gif");
    // ssz=1 ticks the option and ssz=0 unticks it. With A added the letters are AB, which no
    // longer match the key B; unticking B leaves A, still wrong, hence the cross.
    ASSERT_TRUE(browser.RunScript("ss=0;ssz=1;ssza='A';check();"));
    EXPECT_EQ(browser.ElementText("ksda"), "AB");
    ASSERT_TRUE(browser.RunScript("ss=1;ssz=0;ssza='B';check();"));
    EXPECT_EQ(browser.ElementText("ksda"), "A");
    EXPECT_EQ(browser.Attribute("img6", "src"), "/app/skin/public/cross.gif");
    EXPECT_TRUE(sent.empty());  // the hook sends no command; the keypad stores the answer itself
    EXPECT_FALSE(browser.RunScript("ss=9;ssz=1;check();"));
    EXPECT_FALSE(browser.RunScript("alert(document.cookie)"));
    // Counts refused scripts as well: three were accepted and three refused, the first of them on
    // the earlier page.
    EXPECT_EQ(browser.scriptsRun().size(), 6u);
}

TEST_F(HeadlessBrowserTest, NavigatesToFilesAndBlank) {
    // Here testing is tavlen::testing, the nearest namespace of that name, which is why the
    // fixture reaches GoogleTest through a leading "::".
    testing::TempDir dir;
    { std::ofstream(dir.file("page.html")) << "<p id=p>本地页</p>"; }
    // The stream that wrote the file was a temporary and is already closed, so the whole page is
    // on disk before it is read.
    browser.Navigate(dir.file("page.html"));
    EXPECT_EQ(browser.ElementText("p"), "本地页");
    browser.Navigate("about:blank");
    EXPECT_EQ(browser.ElementText("p"), std::nullopt);
    EXPECT_EQ(browser.url(), "about:blank");
    browser.Navigate("happ://ct.ct");
    // A happ: address goes to the hook instead of being loaded as a page.
    EXPECT_EQ(sent, std::vector<std::string>{"happ://ct.ct"});
    browser.SetNavigationHook({});
    browser.SimulateNavigation("happ://ct.ct2");  // refused, nobody listening
    // With an empty hook the second command reaches nobody, so the list keeps its single entry.
    EXPECT_EQ(sent.size(), 1u);
}

}  // namespace
}  // namespace tavlen::platform::browser

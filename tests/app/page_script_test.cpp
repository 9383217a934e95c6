// The page script as shipped (stored encoded, decoded into the page head) running in Chromium:
// the effects the pages rely on for option clicks, drop-downs, mark icons and fold-outs.
#include "pages/page_script.h"

#include <gtest/gtest.h>

#include <QWebEngineView>
#include <fstream>
#include <sstream>
#include <string>

#include "app/browser/web_page_browser.h"
#include "pages/page_look.h"
#include "pages/question_page_frame.h"
#include "support/program_folder.h"

namespace tavlen::app {
namespace {

// Read in binary mode so the bytes stay as stored. A file that cannot be opened gives an empty
// text, and an assert in SetUp then stops the test.
std::string ShippedScript() {
    std::ifstream in(std::string(TAVLEN_SOURCE_DIR) + "/data/skin/public/style/answer.js",
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PageScriptTest : public ::testing::Test {
  protected:
    // Takes the script through its whole path: written with the edition's CodecShift, read back by
    // script with the same shift, and placed in the page ahead of kContent. The order matters:
    // script.Text() is asked for only once the file has been written.
    void SetUp() override {
        ASSERT_TRUE(
            pages::WritePageScript(folder.appPath(), ShippedScript(), folder.edition().CodecShift)
                .ok());
        view.resize(800, 600);
        view.show();
        look.appPath = folder.appPath();
        browser.SetBaseFolder(QString::fromStdString(folder.appPath()));
        std::string page =
            pages::QuestionPageStart(pages::PageVariant::MainTest, look, script.Text()) + kContent +
            std::string(pages::QuestionPageEnd());
        browser.WritePage(page);
        // typeof gives "undefined" for an unknown name instead of throwing, so four joined
        // "function" texts show that the script was decoded and parsed before a test uses it.
        ASSERT_EQ(Js("typeof abc + typeof doselecttpb + typeof expandIt + typeof showall"),
                  "functionfunctionfunctionfunction");
    }

    // String() turns booleans, null and undefined into text too, so every result can be compared
    // as a string.
    std::string Js(const std::string& expression) {
        auto v = browser.Evaluate(QString::fromStdString("String(" + expression + ")"));
        return v ? v->toString().toStdString() : "<no answer>";
    }
    // Gives the file name alone: skin/public/tick.gif becomes tick.gif. Without a slash, npos + 1
    // wraps to 0 and the whole text is returned. getAttribute reads the path as written, not the
    // resolved address.
    std::string Src(const std::string& id) {
        std::string src = Js("document.getElementById('" + id + "').getAttribute('src')");
        return src.substr(src.find_last_of('/') + 1);
    }
    // The computed style also counts what the stylesheet sets through a class, which the element's
    // own style would not show.
    std::string Display(const std::string& id) {
        return Js("getComputedStyle(document.getElementById('" + id + "')).display");
    }
    // click() changes a checkbox or radio button before its onclick runs, as a user's click does,
    // so the handlers see the new state.
    void Click(const std::string& id) {
        ASSERT_TRUE(browser.RunScript("document.getElementById('" + id + "').click();"));
    }

    // The number given to doselecttp and doselecttpb names the picture to change, 2 for img2 and
    // 9994 for img9994, and the letters after it are the key. Ids and handler arguments must
    // therefore be changed together.
    static constexpr const char* kContent =
        // a multiple-choice question, key AC
        "<span id=ksda></span><img id=img2 src='skin/public/wz.gif'>"
        "<input type=checkbox id='ID_1_A@1' name=ID_1 value='A' "
        "onclick=\"abc(this,'ksda');doselecttp(2,'AC',this);\">"
        "<input type=checkbox id='ID_1_C@1' name=ID_1 value='C' "
        "onclick=\"abc(this,'ksda');doselecttp(2,'AC',this);\">"
        // a sub-question whose span is named after the group
        "<span id=ksdaID_2></span><img id=img9994 src='skin/public/wz.gif'>"
        "<input type=radio id='ID_2_B@1' name=ID_2 value='B' "
        "onclick=\"abc(this,'ksda'+this.name);doselecttp(9994,'D',this);\">"
        // a B1 drop-down
        "<img id=img9995 src='skin/public/wz.gif'><select id=selectAge3 "
        "onchange=\"doselecttpb(9995,'D',this,this.value);\"><option value=''>答案</option>"
        "<option value='B'>B</option><option value='D'>D</option></select>"
        // the mark icon
        "<img id=img1 src='help/tkcsimg/标记试题.gif' onclick='doselect(1);'>"
        // an answer fold-out pair and a second pair
        "<DIV class=showchild id=T1Child>显示</DIV><DIV class=child id=Y1Child>答案</DIV>"
        "<DIV class=showchild id=TT1_2Child>显示</DIV><DIV class=child id=YY1_2Child>解释</DIV>";

    testing::ProgramFolder folder;
    pages::PageLook look;
    pages::PageScript script{folder.appPath(), folder.edition().CodecShift};
    // Declared before browser, which refers to it, so the view is still alive when browser is
    // destroyed.
    QWebEngineView view;
    WebPageBrowser browser{view};
};

TEST_F(PageScriptTest, OptionClicksShowTheChosenLettersAndTheMark) {
    ASSERT_NO_FATAL_FAILURE(Click("ID_1_C@1"));
    EXPECT_EQ(Js("document.getElementById('ksda').textContent"), "C");
    // C alone is only part of the key AC, so it counts as wrong until A joins it.
    EXPECT_EQ(Src("img2"), "cross.gif");
    ASSERT_NO_FATAL_FAILURE(Click("ID_1_A@1"));
    EXPECT_EQ(Js("document.getElementById('ksda').textContent"), "AC");  // page order
    EXPECT_EQ(Src("img2"), "tick.gif");
    EXPECT_NE(Js("document.getElementById('img2').getAttribute('src')").find("skin/public/"),
              std::string::npos);
    // A second click unticks C, so the letters and the mark must be worked out again from what is
    // still ticked.
    ASSERT_NO_FATAL_FAILURE(Click("ID_1_C@1"));
    EXPECT_EQ(Js("document.getElementById('ksda').textContent"), "A");
    EXPECT_EQ(Src("img2"), "cross.gif");

    // The handler builds the span's id as 'ksda' plus the group name, which gives ksdaID_2.
    ASSERT_NO_FATAL_FAILURE(Click("ID_2_B@1"));
    EXPECT_EQ(Js("document.getElementById('ksdaID_2').textContent"), "B");
    EXPECT_EQ(Src("img9994"), "cross.gif");
}

TEST_F(PageScriptTest, DropDownMarksItsChoice) {
    // Setting value from a script fires no change event, so the event is sent by hand to reach the
    // onchange handler.
    ASSERT_TRUE(
        browser.RunScript("var s=document.getElementById('selectAge3');s.value='D';"
                          "s.dispatchEvent(new Event('change'));"));
    EXPECT_EQ(Src("img9995"), "tick.gif");
    ASSERT_TRUE(
        browser.RunScript("var s=document.getElementById('selectAge3');s.value='B';"
                          "s.dispatchEvent(new Event('change'));"));
    EXPECT_EQ(Src("img9995"), "cross.gif");
}

TEST_F(PageScriptTest, MarkIconToggles) {
    ASSERT_NO_FATAL_FAILURE(Click("img1"));
    // The icon starts as 标记试题.gif in kContent, so the second click has to bring that picture back.
    EXPECT_EQ(Src("img1"), "已经标记.gif");
    ASSERT_NO_FATAL_FAILURE(Click("img1"));
    EXPECT_EQ(Src("img1"), "标记试题.gif");
}

TEST_F(PageScriptTest, FoldOutsOpenAndCloseSinglyAndAll) {
    EXPECT_EQ(Display("T1Child"), "block");
    EXPECT_EQ(Display("Y1Child"), "none");
    // Each call toggles the single element whose id is the name plus Child, so swapping a pair
    // takes two calls: T1 closes the prompt and Y1 opens the answer.
    ASSERT_TRUE(browser.RunScript("expandIt('T1');expandIt('Y1');"));
    EXPECT_EQ(Display("T1Child"), "none");
    EXPECT_EQ(Display("Y1Child"), "block");
    // Brings the opened pair back to its starting look; the second pair was never opened and must
    // stay closed.
    ASSERT_TRUE(browser.RunScript("hideall();"));
    EXPECT_EQ(Display("T1Child"), "block");
    EXPECT_EQ(Display("Y1Child"), "none");
    EXPECT_EQ(Display("YY1_2Child"), "none");
    // Opens both answers although only the first pair was touched before, and hides the prompt of
    // the second pair as well.
    ASSERT_TRUE(browser.RunScript("showall();"));
    EXPECT_EQ(Display("Y1Child"), "block");
    EXPECT_EQ(Display("YY1_2Child"), "block");
    EXPECT_EQ(Display("TT1_2Child"), "none");
}

}  // namespace
}  // namespace tavlen::app

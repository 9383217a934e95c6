/*
 * Turns question texts and notices into HTML and checks it both as a string and as parsed by a
 * headless browser. The fixture supplies a temporary program folder with one picture and a look
 * with colours, face and size, from which the builders take the font values and the picture
 * folder. Marks such as [x.gif] become images under help/testimages, and the page writers filter
 * the markup of the texts they are given. Tests that need another folder or face change the look
 * before they build.
 */
#include "pages/page_text.h"

#include <gtest/gtest.h>

#include <fstream>

#include "page_query.h"
#include "pages/page_writers.h"
#include "support/browser/headless_browser.h"
#include "support/temp_dir.h"

namespace tavlen::pages {
namespace {

class PageTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        look.appPath = dir.path().string();
        look.backColor = "#006B9F";
        look.fontColor = "#EBEBEB";
        look.face = "Noto Sans CJK SC";
        look.size = "3";
        std::filesystem::create_directories(dir.path() / "help/testimages");
        // Six bytes of signature are enough: the tests look at addresses and at whether the file
        // exists, and do not draw the picture.
        std::ofstream(dir.path() / "help/testimages/x.gif") << "GIF89a";
    }
    testing::TempDir dir;
    pages::PageLook look;
    platform::browser::HeadlessBrowser page;
};

TEST_F(PageTextTest, LineBreaksToBr) {
    // "\r\n" gives two breaks because each of its characters is replaced on its own, just like a
    // single one.
    EXPECT_EQ(pages::LineBreaksToBr("a\r\nb\nc\rd"), "a<br><br>b<br>c<br>d");
}

TEST_F(PageTextTest, FontCarriesTheDisplayValuesQuoted) {
    page.WritePage("<html><body>" + pages::BuildSegmentsFont(look, "<b id=t>甲</b>") +
                   "</body></html>");
    auto* font = testing::FirstElement(page, "font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(testing::Attr(font, "face"), "Noto Sans CJK SC");  // a face with blanks stays whole
    EXPECT_EQ(testing::Attr(font, "color"), "#EBEBEB");
    EXPECT_EQ(testing::Attr(font, "size"), "3");
    EXPECT_EQ(page.ElementText("t"), "甲");
    // about:blank is the address of an empty page and not a text, so it comes back without a font
    // element.
    EXPECT_EQ(pages::BuildSegmentsFont(look, "about:blank"), "about:blank");
}

TEST_F(PageTextTest, PicturesOfMarksAndMissingFiles) {
    // Letters outside the mark are widened to full-width forms, while the file name inside it must
    // stay as it is to match the file.
    std::string html = pages::BuildSegmentsFont(look, "abc[x.gif]def");
    EXPECT_NE(html.find("ａｂｃ"), std::string::npos);
    EXPECT_NE(html.find("ｄｅｆ"), std::string::npos);
    EXPECT_NE(html.find("src='" + look.appPath + "/help/testimages/x.gif'"), std::string::npos);

    std::string present = pages::BuildSegmentsPage(look, "abc[x.gif]def");
    EXPECT_NE(present.find("/help/testimages/x.gif"), std::string::npos);
    EXPECT_EQ(present.find("[x.gif]"), std::string::npos);
    // BuildSegmentsPage leaves the mark as text when the file does not exist, whereas
    // BuildSegmentsFont writes an image for such names too, as the next test shows.
    std::string missing = pages::BuildSegmentsPage(look, "abc[y.gif]def");
    EXPECT_NE(missing.find("[y.gif]"), std::string::npos);
    EXPECT_EQ(missing.find("<img"), std::string::npos);
}

TEST_F(PageTextTest, PictureNameStaysOneFileName) {
    // Escapes in a mark are part of the file name: the browser must not decode them into a path.
    page.WritePage(pages::BuildSegmentsFont(look, "[%2e%2e%2fdll%2fa.gif]b[c#d?.gif]"));
    auto images = testing::AllElements(page, "img");
    ASSERT_EQ(images.size(), 2u);
    // %2e becomes %252e, which a browser decodes once to the literal name and not to a dot. A bare
    // # or ? would start a fragment or a query, hence %23 and %3F in the second address.
    EXPECT_EQ(testing::Attr(images[0], "src"),
              look.appPath + "/help/testimages/%252e%252e%252fdll%252fa.gif");
    EXPECT_EQ(testing::Attr(images[1], "src"), look.appPath + "/help/testimages/c%23d%3F.gif");
}

TEST_F(PageTextTest, WritersFillTheBrowser) {
    // An empty text still writes a page, with the background colour of the look and an empty body.
    pages::WriteQuestionPage(page, look, "");
    EXPECT_EQ(page.pagesWritten(), 1);
    auto* body = testing::FirstElement(page, "body");
    EXPECT_EQ(testing::Attr(body, "bgcolor"), "#006B9F");
    EXPECT_EQ(testing::TextOf(body), "");

    // The script goes together with its content, so the stem is the only text left.
    pages::WriteQuestionPage(page, look, "题干<script>location.href='happ://ct.czsj'</script>");
    EXPECT_EQ(testing::FirstElement(page, "script"), nullptr);
    EXPECT_EQ(testing::TextOf(testing::FirstElement(page, "body")), "题干");

    pages::WriteQuestionPage(page, look, "看图[x.gif]");
    EXPECT_NE(testing::FirstElement(page, "img"), nullptr);

    pages::WriteHtmlMargin0(page, "<p align=center>通知</p>");
    EXPECT_EQ(testing::TextOf(testing::FirstElement(page, "p")), "通知");
    EXPECT_EQ(testing::Attr(testing::FirstElement(page, "p"), "align"), "center");
    // WriteHtmlMargin0 takes no look, and its background is white.
    EXPECT_EQ(testing::Attr(testing::FirstElement(page, "body"), "bgcolor"), "white");
}

// Notices come from the server: their HTML passes the allow-list of bank texts, so it can
// neither send page commands nor show a file from outside the program folder.
TEST_F(PageTextTest, ServerHtmlPassesTheAllowList) {
    pages::WriteHtmlMargin0(
        page,
        "<b>公告</b><script>location.href='happ://ct.czsj'</script>"
        "<a href='happ://ct.czsj' onclick=\"location.href='happ://ct.czsj'\">点</a>"
        "<iframe src='file:///etc/passwd'></iframe>"
        "<img src='/home/user/private.png'><img src='help/testimages/x.gif'>");
    EXPECT_EQ(testing::FirstElement(page, "script"), nullptr);
    EXPECT_EQ(testing::FirstElement(page, "iframe"), nullptr);
    EXPECT_EQ(testing::Attr(testing::FirstElement(page, "a"), "href"), "<none>");
    EXPECT_EQ(testing::Attr(testing::FirstElement(page, "a"), "onclick"), "<none>");
    const auto images = testing::AllElements(page, "img");
    ASSERT_EQ(images.size(), 2u);
    // The image with the absolute path stays as an element but loses its src, which is why two
    // images are counted; the relative path into the program folder is kept.
    EXPECT_EQ(testing::Attr(images[0], "src"), "<none>");
    EXPECT_EQ(testing::Attr(images[1], "src"), "help/testimages/x.gif");
    EXPECT_EQ(testing::TextOf(testing::FirstElement(page, "b")), "公告");
}

// Picture addresses are built through one escaping: a program folder whose path holds "#", "%",
// "?", blanks or quotes, and a mark whose name holds them, give one whole address that cannot
// leave its attribute.
TEST_F(PageTextTest, PictureAddressesEscapeFolderAndName) {
    // The quote in the mark would end the quoted src and add an id if it were written raw. In the
    // folder, %41 must become %2541, or it would be decoded to the letter A.
    look.appPath = "/opt/a #1 %41 ?b'c";
    page.WritePage("<html><body>" + pages::BuildSegmentsFont(look, "看[x' id='pinj.gif]") +
                   "</body></html>");
    EXPECT_EQ(page.document().FindById("pinj"), nullptr);
    EXPECT_EQ(testing::Attr(testing::FirstElement(page, "img"), "src"),
              "/opt/a%20%231%20%2541%20%3Fb%27c/help/testimages/x%27%20id=%27pinj.gif");
    // Slashes and the character beyond ASCII stay as they are, while quotes, angle brackets, the
    // backslash and the backtick are encoded.
    EXPECT_EQ(platform::text::LocalAddress("/a b/#1/%/?/'\"<>&\\/`/中.gif"),
              "/a%20b/%231/%25/%3F/%27%22%3C%3E%26%5C/%60/中.gif");
}

// The Windows faces of the display settings are followed by installed CJK faces of the same
// manner; other faces stay as they are.
TEST_F(PageTextTest, WindowsFacesNameAnInstalledFace) {
    const struct {
        const char* face;
        const char* list;
    } cases[] = {
        {"微软雅黑", "微软雅黑,Noto Sans CJK SC,sans-serif"},
        {"宋体", "宋体,Noto Serif CJK SC,serif"},
        {"幼圆", "幼圆,Noto Sans CJK SC,sans-serif"},
        {"Noto Sans CJK SC", "Noto Sans CJK SC"},
        {"", ""},
    };
    for (const auto& c : cases) {
        look.face = c.face;
        page.WritePage("<html><body>" + pages::WrapInFont(look, "字") + "</body></html>");
        EXPECT_EQ(testing::Attr(testing::FirstElement(page, "font"), "face"), c.list) << c.face;
    }
}

}  // namespace
}  // namespace tavlen::pages

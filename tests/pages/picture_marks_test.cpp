/*
 * Pins how question text is cut around picture marks such as [x.gif] and how ASCII is turned into
 * full-width characters and back. In a split text, segment k stands before picture k and one last
 * segment, possibly empty, follows the final picture.
 */
#include "pages/picture_marks.h"

#include <gtest/gtest.h>

#include "pages/full_width.h"

namespace tavlen::pages {
namespace {

TEST(FullWidth, ConvertsAsciiBothWays) {
    EXPECT_EQ(pages::ToFullWidth("abc [x.gif] 1"), "ａｂｃ　［ｘ．ｇｉｆ］　１");
    EXPECT_EQ(pages::ToHalfWidth("ａｂｃ　［ｘ．ｇｉｆ］　１中"), "abc [x.gif] 1中");
    // Chinese characters and the carriage return have no full-width form to go to and pass
    // through.
    EXPECT_EQ(pages::ToFullWidth("中文\r"), "中文\r");
}

TEST(SplitImageMarkup, MarkBetweenTwoTexts) {
    pages::MarkupSplit s = pages::SplitImageMarkup("abc[x.gif]def");
    ASSERT_EQ(s.imageNames.size(), 1u);
    EXPECT_EQ(s.imageNames[0], "x.gif");
    ASSERT_EQ(s.segments.size(), 2u);
    EXPECT_EQ(s.segments[0], "ａｂｃ");
    EXPECT_EQ(s.segments[1], "ｄｅｆ");
}

TEST(SplitImageMarkup, TextWithoutMarksPassesUnchanged) {
    // The bracket is never closed, so there is no mark, and the tags, the line break and the
    // half-width letters all survive.
    pages::MarkupSplit s = pages::SplitImageMarkup("a<b>b</b>\r\nc [x.gif");
    EXPECT_FALSE(s.HasPictures());
    ASSERT_EQ(s.segments.size(), 1u);
    EXPECT_EQ(s.segments[0], "a<b>b</b>\r\nc [x.gif");
}

TEST(SplitImageMarkup, LastOpeningBracketOpensTheMark) {
    pages::MarkupSplit s = pages::SplitImageMarkup("a[b[c.gif]");
    ASSERT_EQ(s.imageNames.size(), 1u);
    EXPECT_EQ(s.imageNames[0], "c.gif");
    // The earlier bracket is widened as ordinary text. The mark ends the string, yet an empty
    // segment still follows it.
    EXPECT_EQ(s.segments[0], "ａ［ｂ");
    EXPECT_EQ(s.segments[1], "");
}

TEST(SplitImageMarkup, LineBreaksBecomeBrAndTagsBecomeText) {
    pages::MarkupSplit s = pages::SplitImageMarkup("<b>a</b>\r\n[p.gif]\nz");
    ASSERT_EQ(s.imageNames.size(), 1u);
    // The pair \r\n gives two breaks, one for each character, while the single \n after the mark
    // gives one.
    EXPECT_EQ(s.segments[0], "＜ｂ＞ａ＜／ｂ＞<br><br>");
    EXPECT_EQ(s.segments[1], "<br>ｚ");
}

TEST(SplitImageMarkup, AtMostFortyPictures) {
    std::string text;
    // One mark more than the limit of 40: the 41st stays in the last segment as full-width text.
    for (int k = 1; k <= 41; ++k) text += "t[" + std::to_string(k) + ".gif]";
    pages::MarkupSplit s = pages::SplitImageMarkup(text);
    ASSERT_EQ(s.imageNames.size(), 40u);
    EXPECT_EQ(s.imageNames[39], "40.gif");
    EXPECT_EQ(s.segments.back(), "ｔ［４１．ｇｉｆ］");
}

TEST(SplitImageMarkup, CloseBeforeOpenGivesOneSegment) {
    // A closing bracket comes first, so even the well-formed [y.gif] further on is not taken as a
    // picture.
    pages::MarkupSplit s = pages::SplitImageMarkup("x.gif] then [y.gif]");
    EXPECT_FALSE(s.HasPictures());
    ASSERT_EQ(s.segments.size(), 1u);
    EXPECT_EQ(s.segments[0], pages::ToFullWidth("x.gif] then [y.gif]"));
}

TEST(SplitImageMarkup, MarksWithPathsStayText) {
    pages::MarkupSplit s =
        pages::SplitImageMarkup("a[../../etc/x.gif]b[c:x.gif]c[sub\\y.gif]d[ok.gif]e");
    ASSERT_EQ(s.imageNames.size(), 1u);
    EXPECT_EQ(s.imageNames[0], "ok.gif");
    // Rejected marks do not split the text, so all three end up in the first segment, before the
    // one bare name.
    EXPECT_EQ(s.segments[0], pages::ToFullWidth("a[../../etc/x.gif]b[c:x.gif]c[sub\\y.gif]d"));
    EXPECT_EQ(s.segments[1], "ｅ");
    EXPECT_TRUE(pages::IsBarePictureName("图1.gif"));
    EXPECT_FALSE(pages::IsBarePictureName("../a.gif"));
    EXPECT_FALSE(pages::IsBarePictureName("a/b.gif"));
}

}  // namespace
}  // namespace tavlen::pages

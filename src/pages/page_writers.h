#pragma once
// Writers that put one complete page into a page browser.
#include <string_view>

#include "pages/page_look.h"
#include "platform/browser/page_browser.h"

namespace tavlen::pages {

// A bank text (stem or option) on a page in the display colours and font; with picture marks
// the page of BuildSegmentsPage. An empty text (or "about:blank") first blanks the browser.
void WriteQuestionPage(platform::browser::PageBrowser& browser, const pages::PageLook& look,
                       std::string_view text);
// The same with margins of 5 and the fixed font size 3 (the question choosers).
void WriteQuestionPageMargin5(platform::browser::PageBrowser& browser, const pages::PageLook& look,
                              std::string_view text);
// The same with `head` in front of the body and `tail` after the text.
void WriteQuestionPageWithHead(platform::browser::PageBrowser& browser, const pages::PageLook& look,
                               std::string_view text, std::string_view head, std::string_view tail);
// A white page holding the HTML (server notices) after the allow-list of bank texts, with the
// page guards; no pictures, no font.
void WriteHtmlMargin0(platform::browser::PageBrowser& browser, std::string_view html);

}  // namespace tavlen::pages

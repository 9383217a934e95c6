/*
 * Turns bank texts and server notices into complete HTML documents and hands each to the browser
 * in one WritePage call. A text first passes the allow-list in Content. If the split of a bank
 * text then finds a usable picture mark, the page built from its pieces is written; otherwise the
 * text goes into a body with the guard attributes. Nothing is kept between calls: colours, face
 * and size come from the look passed in.
 */
#include "pages/page_writers.h"

#include <string>

#include "pages/bank_html.h"
#include "pages/html_text.h"
#include "pages/page_text.h"
#include "pages/picture_marks.h"

namespace tavlen::pages {
namespace {

using pages::QuoteAttr;

constexpr std::string_view kBlank = "about:blank";

bool IsBlank(std::string_view text) {
    return text.empty() || text == kBlank;
}

// The content a writer shows: nothing for "about:blank", the bank text through the allow-list.
std::string Content(std::string_view text) {
    // "about:blank" is an address, not wording; without this line it would be written into the
    // page body as text.
    if (text == kBlank) return {};
    return pages::SanitizeBankHtml(text);
}

// HasPictureMarks is a quick first test, and the split decides. "[a/b.gif]" passes the first but
// is no bare file name, so such a text counts as having no pictures.
bool HasPictures(const std::string& content) {
    return HasPictureMarks(content) && SplitImageMarkup(content).HasPictures();
}

std::string BodyOpen(const pages::PageLook& look, std::string_view margins) {
    return "<body topmargin=0 " + std::string(margins) +
           " bottommargin=0 bgcolor=" + QuoteAttr(look.backColor) + " " +
           std::string(PageGuardAttributes()) + ">";
}

// A bank text on a page: with pictures the page of BuildSegmentsPage, else the text in
// `fontOpen` on a body with the given side margins.
void WriteTextPage(platform::browser::PageBrowser& browser, const pages::PageLook& look,
                   std::string_view text, std::string_view margins, const std::string& fontOpen) {
    // Blanking does not end the call: the page with its colours and guards is still written below.
    if (IsBlank(text)) browser.Navigate(std::string(kBlank));
    std::string content = Content(text);
    // The margins and fontOpen apply only without pictures; the picture page takes its appearance
    // from `look` alone.
    if (HasPictures(content)) {
        browser.WritePage(BuildSegmentsPage(look, content));
        return;
    }
    browser.WritePage("<html>" + BodyOpen(look, margins) + fontOpen + content +
                      "</font></body></html>");
}

}  // namespace

void WriteQuestionPage(platform::browser::PageBrowser& browser, const pages::PageLook& look,
                       std::string_view text) {
    WriteTextPage(browser, look, text, "leftmargin=0 rightmargin=0", FontOpen(look));
}

void WriteQuestionPageMargin5(platform::browser::PageBrowser& browser, const pages::PageLook& look,
                              std::string_view text) {
    WriteTextPage(browser, look, text, "leftmargin=5 rightmargin=5",
                  "<font color=" + QuoteAttr(look.fontColor) +
                      " face=" + QuoteAttr(FaceList(look.face)) + " size='3'>");
}

void WriteQuestionPageWithHead(platform::browser::PageBrowser& browser, const pages::PageLook& look,
                               std::string_view text, std::string_view head,
                               std::string_view tail) {
    // Only the text passes the allow-list; head and tail are joined in as given, so they must be
    // finished HTML.
    std::string content = Content(text);
    if (HasPictures(content)) {
        browser.WritePage(BuildSegmentsPageWithHead(look, content, head) + std::string(tail));
        return;
    }
    browser.WritePage("<html>" + std::string(head) + BodyOpen(look, "leftmargin=0 rightmargin=0") +
                      FontOpen(look) + content + std::string(tail) + "</font></body></html>");
}

void WriteHtmlMargin0(platform::browser::PageBrowser& browser, std::string_view html) {
    if (IsBlank(html)) browser.Navigate(std::string(kBlank));
    // The text comes from the server (notices): it passes the allow-list of bank texts.
    std::string content = Content(html);
    browser.WritePage(
        "<html><body topmargin=0 leftmargin=0 rightmargin=0 bottommargin=0 bgcolor=white " +
        std::string(PageGuardAttributes()) + ">" + content + "</body></html>");
}

}  // namespace tavlen::pages

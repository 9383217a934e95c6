/*
 * Builds the opening of a page as one string in document order and returns it with the body still
 * open, so the caller must add the content and the closing tags. The variant decides the title,
 * the body's overflow style and the noscript line, while the colours and background come from the
 * look. The script text goes into the head as given.
 */
#include "pages/question_page_frame.h"

#include "pages/html_text.h"
#include "pages/page_text.h"

namespace tavlen::pages {

std::string_view QuestionPageStyles() {
    return "<style>.showchild{display:block}.child{display:none}"
           ".font14{font-size:14px}.font14jz{font-size:14px;line-height:160%}"
           ".font1417{font-size:14px;line-height:17px}</style>";
}

std::string QuestionPageStart(PageVariant variant, const PageLook& look,
                              std::string_view pageScript) {
    std::string title = (variant == PageVariant::Review || variant == PageVariant::Practice)
                            ? "Tavlen系统"
                            : "考试";
    // Pages are UTF-8 text whatever charset the original declared.
    std::string page = "<style>@media print{body{display:none}}</style><html><head><title>" +
                       title +
                       "</title><meta http-equiv='Content-Type' content='text/html; "
                       "charset=utf-8'>" +
                       std::string(QuestionPageStyles()) + "<script>" + std::string(pageScript) +
                       "</script></head>";
    page += "<body";
    // Practice and Preview pages get no overflow rule of their own.
    if (variant == PageVariant::MainTest || variant == PageVariant::Review)
        page += " style='overflow:auto;'";
    // An empty path leaves the attribute out, so the page shows only backColor.
    if (!look.backgroundImage.empty())
        page += " background=" + QuoteAttr(platform::text::LocalAddress(look.backgroundImage));
    page += " bgcolor=" + QuoteAttr(look.backColor) +
            " text='#000000' leftmargin='0' topmargin='0' marginwidth='0' marginheight='0' " +
            std::string(pages::PageGuardAttributes()) + ">";
    if (variant != PageVariant::Practice)
        page += "<noscript><iframe src=*.html></iframe></noscript>";
    return page;
}

}  // namespace tavlen::pages

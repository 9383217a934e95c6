#pragma once
// Text routines that turn a text into page HTML with its pictures and the display font.
// None of them touches a browser.
#include <string>
#include <string_view>

#include "pages/page_look.h"

namespace tavlen::pages {

// Every LF, then every CR, becomes "<br>" (a CR LF pair gives two).
std::string LineBreaksToBr(std::string_view text);

// The face list of a font element: a Windows face that Linux lacks is followed by the installed
// CJK face drawn in the same manner (a sans face after 微软雅黑, a serif face after 宋体);
// other faces stay as they are.
std::string FaceList(std::string_view face);

// The opening font element of the display settings: colour, face and size.
std::string FontOpen(const pages::PageLook& look);

// The text in the display font; no picture handling.
std::string WrapInFont(const pages::PageLook& look, std::string_view text);

// The picture element of a picture mark.
std::string PictureElement(const pages::PageLook& look, std::string_view name);

// The attributes of a page's body that swallow the Ctrl, Alt and Shift keys outside text fields
// and refuse selection, the context menu, copying and cutting.
std::string_view PageGuardAttributes();

// The text split at its picture marks, in the display font. "about:blank" stays as it is.
std::string BuildSegmentsFont(const pages::PageLook& look, std::string_view text);
// The same pieces without a font element; the two give the same result.
std::string BuildSegmentsHtml(const pages::PageLook& look, std::string_view text);
std::string BuildSegmentsHtml2(const pages::PageLook& look, std::string_view text);

// A complete page from the text's pieces; a picture whose file is missing shows as "[name]".
std::string BuildSegmentsPage(const pages::PageLook& look, std::string_view text);
// The same page with `head` in front of its body.
std::string BuildSegmentsPageWithHead(const pages::PageLook& look, std::string_view text,
                                      std::string_view head);
// The light-blue text page: font face and size only, no colours and no guards.
std::string BuildSegmentsPagePlain(const pages::PageLook& look, std::string_view text);

}  // namespace tavlen::pages

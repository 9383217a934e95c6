/*
 * Turns bank text with picture marks into HTML, either as a fragment or as a complete page.
 * SplitImageMarkup yields text segments and picture names, which Pieces or PagePieces joins again
 * in turn, and the builders wrap the result in a font element or a page body. Colours, face, size
 * and the picture folder come from the PageLook passed in; nothing is kept between calls. Only the
 * pages made through PageBody check that picture files exist and carry the guard attributes.
 */
#include "pages/page_text.h"

#include <filesystem>

#include "pages/html_text.h"
#include "pages/picture_marks.h"

namespace tavlen::pages {
namespace {

using pages::QuoteAttr;

constexpr std::string_view kBlank = "about:blank";

// The picture of a mark; with checkFile, a missing file shows as its bracketed name.
std::string Picture(const pages::PageLook& look, const std::string& name, bool checkFile) {
    if (name.empty()) return {};
    // The name is escaped because it is shown as page text here, not used as an address.
    if (checkFile && !std::filesystem::exists(pages::AppFile(look, "help/testimages/" + name)))
        return "[" + pages::HtmlEscape(name) + "]";
    return PictureElement(look, name);
}

std::string Pieces(const pages::PageLook& look, const MarkupSplit& split) {
    std::string out;
    for (size_t k = 0; k < split.segments.size(); ++k) {
        out += split.segments[k];
        // Picture k follows segment k: segments "a" and "b" with one name give a, the picture, b.
        // The test covers the last segment, which has no picture after it. Segments are added
        // without escaping.
        if (k < split.imageNames.size()) out += Picture(look, split.imageNames[k], false);
    }
    return out;
}

// Segments in the page colour and size, pictures checked for their files.
std::string PagePieces(const pages::PageLook& look, const MarkupSplit& split) {
    std::string out;
    for (size_t k = 0; k < split.segments.size(); ++k) {
        // An empty segment, as between two adjoining pictures, gets no font element. The face is
        // not repeated here because the font element opened in PageBody supplies it.
        if (!split.segments[k].empty()) {
            out += "<font color=" + QuoteAttr(look.fontColor) + " size=" + QuoteAttr(look.size) +
                   ">" + split.segments[k] + "</font>";
        }
        if (k < split.imageNames.size()) out += Picture(look, split.imageNames[k], true);
    }
    return out;
}

// The opening <html> is left to the callers, so that a head can go between it and the body; the
// closing tags are written here.
std::string PageBody(const pages::PageLook& look, const MarkupSplit& split) {
    return "<body topmargin=0 leftmargin=0 rightmargin=0 bottommargin=0 bgcolor=" +
           QuoteAttr(look.backColor) + " " + std::string(PageGuardAttributes()) + ">" +
           FontOpen(look) + PagePieces(look, split) + "</font></body></html>";
}

}  // namespace

std::string LineBreaksToBr(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // CR and LF are replaced one by one, so a CR LF pair gives two breaks.
        if (c == '\n' || c == '\r')
            out += "<br>";
        else
            out += c;
    }
    return out;
}

// The chosen face stays first and the fallbacks follow, so "SimSun" becomes "SimSun,Noto Serif CJK
// SC,serif" and still shows as SimSun where that is installed.
std::string FaceList(std::string_view face) {
    static constexpr std::string_view kSans = ",Noto Sans CJK SC,sans-serif";
    static constexpr std::string_view kSerif = ",Noto Serif CJK SC,serif";
    struct Windows {
        std::string_view face;
        std::string_view installed;
    };
    static constexpr Windows kFaces[] = {
        {"微软雅黑", kSans}, {"Microsoft YaHei", kSans}, {"黑体", kSans},    {"SimHei", kSans},
        {"幼圆", kSans},     {"宋体", kSerif},           {"SimSun", kSerif}, {"新宋体", kSerif},
        {"NSimSun", kSerif}, {"仿宋", kSerif},           {"楷体", kSerif},   {"KaiTi", kSerif},
    };
    for (const Windows& w : kFaces) {
        // Only an exact match gets fallbacks; a face in other letter case, or one that is already
        // a list, is returned unchanged.
        if (w.face == face) return std::string(face) + std::string(w.installed);
    }
    return std::string(face);
}

std::string FontOpen(const pages::PageLook& look) {
    return "<font color=" + QuoteAttr(look.fontColor) + " face=" + QuoteAttr(FaceList(look.face)) +
           " size=" + QuoteAttr(look.size) + ">";
}

// The text goes in as it is: picture marks are not expanded, unlike in BuildSegmentsFont.
std::string WrapInFont(const pages::PageLook& look, std::string_view text) {
    return FontOpen(look) + std::string(text) + "</font>";
}

std::string PictureElement(const pages::PageLook& look, std::string_view name) {
    // The name is a file name, not part of an address: "%", "#" and "?" in it are escaped with
    // the rest of the path, so that the browser neither decodes "%2f" into a path nor cuts the
    // name short.
    return "<img style='vertical-align:left;' src=" +
           QuoteAttr(pages::AppAddress(look, "help/testimages/" + std::string(name))) + " />";
}

// The handlers stand between single quotes, so strings inside them need double quotes. Outside
// text fields, only keys pressed with Ctrl, Alt or Shift are stopped.
std::string_view PageGuardAttributes() {
    // Keys typed into a text field (answer boxes, notes) are left alone: capitals and shifted
    // punctuation must reach it.
    return "onkeydown='var t=event.target;"
           "if (t&&(t.isContentEditable||t.tagName==\"TEXTAREA\"||t.tagName==\"INPUT\"))return;"
           "if (event.ctrlKey||event.altKey||event.shiftKey)"
           "{event.preventDefault();return false;}' onselectstart='return false;' "
           "oncontextmenu='return false;' oncopy='return false;' oncut='return false;'";
}

std::string BuildSegmentsFont(const pages::PageLook& look, std::string_view text) {
    // A text that is exactly about:blank is returned unwrapped, so it remains usable as an
    // address. The other builders do the same, except BuildSegmentsPagePlain.
    if (text == kBlank) return std::string(text);
    return FontOpen(look) + Pieces(look, SplitImageMarkup(text)) + "</font>";
}

std::string BuildSegmentsHtml(const pages::PageLook& look, std::string_view text) {
    if (text == kBlank) return std::string(text);
    return Pieces(look, SplitImageMarkup(text));
}

std::string BuildSegmentsHtml2(const pages::PageLook& look, std::string_view text) {
    return BuildSegmentsHtml(look, text);
}

std::string BuildSegmentsPage(const pages::PageLook& look, std::string_view text) {
    if (text == kBlank) return std::string(text);
    return "<html>" + PageBody(look, SplitImageMarkup(text));
}

std::string BuildSegmentsPageWithHead(const pages::PageLook& look, std::string_view text,
                                      std::string_view head) {
    if (text == kBlank) return std::string(text);
    // The head is inserted unchanged and must therefore bring its own <head> tags.
    return "<html>" + std::string(head) + PageBody(look, SplitImageMarkup(text));
}

// Takes only face and size from the look: the background is fixed, no text colour is set, and
// missing pictures are not replaced by their names.
std::string BuildSegmentsPagePlain(const pages::PageLook& look, std::string_view text) {
    return "<font face=" + QuoteAttr(FaceList(look.face)) + " size=" + QuoteAttr(look.size) + ">" +
           "<html><body topmargin=0 leftmargin=0 rightmargin=0 bottommargin=0 bgcolor=#d1f4ff>" +
           Pieces(look, SplitImageMarkup(text)) + "</font></body></html>";
}

}  // namespace tavlen::pages

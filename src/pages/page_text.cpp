#include "pages/page_text.h"

#include <filesystem>

#include "pages/html_text.h"
#include "pages/picture_marks.h"

namespace tavlen::modpublic {
namespace {

using pages::QuoteAttr;

constexpr std::string_view kBlank = "about:blank";

// The picture of a mark; with checkFile, a missing file shows as its bracketed name.
std::string Picture(const pages::PageLook& look, const std::string& name, bool checkFile) {
    if (name.empty()) return {};
    if (checkFile && !std::filesystem::exists(pages::AppFile(look, "help/testimages/" + name)))
        return "[" + pages::HtmlEscape(name) + "]";
    return PictureElement(look, name);
}

std::string Pieces(const pages::PageLook& look, const MarkupSplit& split) {
    std::string out;
    for (size_t k = 0; k < split.segments.size(); ++k) {
        out += split.segments[k];
        if (k < split.imageNames.size()) out += Picture(look, split.imageNames[k], false);
    }
    return out;
}

// Segments in the page colour and size, pictures checked for their files.
std::string PagePieces(const pages::PageLook& look, const MarkupSplit& split) {
    std::string out;
    for (size_t k = 0; k < split.segments.size(); ++k) {
        if (!split.segments[k].empty()) {
            out += "<font color=" + QuoteAttr(look.fontColor) + " size=" + QuoteAttr(look.size) +
                   ">" + split.segments[k] + "</font>";
        }
        if (k < split.imageNames.size()) out += Picture(look, split.imageNames[k], true);
    }
    return out;
}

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
        if (c == '\n' || c == '\r')
            out += "<br>";
        else
            out += c;
    }
    return out;
}

std::string FontOpen(const pages::PageLook& look) {
    return "<font color=" + QuoteAttr(look.fontColor) + " face=" + QuoteAttr(look.face) +
           " size=" + QuoteAttr(look.size) + ">";
}

std::string WrapInFont(const pages::PageLook& look, std::string_view text) {
    return FontOpen(look) + std::string(text) + "</font>";
}

std::string PictureElement(const pages::PageLook& look, std::string_view name) {
    // The name is a file name, not part of an address: "%", "#" and "?" in it are escaped, so
    // that the browser neither decodes "%2f" into a path nor cuts the name short.
    std::string file;
    for (char c : name) {
        if (c == '%')
            file += "%25";
        else if (c == '#')
            file += "%23";
        else if (c == '?')
            file += "%3F";
        else
            file += c;
    }
    return "<img style='vertical-align:left;' src=" +
           QuoteAttr(pages::AppFile(look, "help/testimages/" + file)) + " />";
}

std::string_view PageGuardAttributes() {
    return "onkeydown='if (event.ctrlKey||event.altKey||event.shiftKey)"
           "{event.preventDefault();return false;}' onselectstart='return false;' "
           "oncontextmenu='return false;' oncopy='return false;' oncut='return false;'";
}

std::string BuildSegmentsFont(const pages::PageLook& look, std::string_view text) {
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
    return "<html>" + std::string(head) + PageBody(look, SplitImageMarkup(text));
}

std::string BuildSegmentsPagePlain(const pages::PageLook& look, std::string_view text) {
    return "<font face=" + QuoteAttr(look.face) + " size=" + QuoteAttr(look.size) + ">" +
           "<html><body topmargin=0 leftmargin=0 rightmargin=0 bottommargin=0 bgcolor=#d1f4ff>" +
           Pieces(look, SplitImageMarkup(text)) + "</font></body></html>";
}

}  // namespace tavlen::modpublic

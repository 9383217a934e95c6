/*
 * Assembles the HTML of the two information pages as strings. Each page function first reduces the
 * entries to Shown items whose title and content are ready for output, then writes an index of
 * jump cells and one section per item from that same list, so each index cell has its section. The
 * helpers return fragments that may leave tables open for the next fragment to continue or close,
 * so the order of appending matters.
 */
#include "shell/info_pages/info_pages_html.h"

#include "common/util/text_chars.h"
#include "pages/bank_html.h"
#include "pages/page_text.h"
#include "platform/text/html_escape.h"

namespace tavlen::shell {
namespace {

// The written page is UTF-8 whatever the head says.
constexpr const char* kCharset = "<meta charset=\"utf-8\">";
constexpr const char* kRowClose = "</tr></table></td></tr></table>";

// The callers put the result between single quotes in a src or background attribute.
std::string Picture(const std::string& appPath, const char* name) {
    return platform::text::LocalAddress(appPath + "/help/imghelp/" + name);
}

// The opening of one index row.
std::string IndexRowOpen(int width) {
    // The three nested tables share one width, so a page passes the same number here and to Index
    // to keep its rows aligned.
    const std::string w = std::to_string(width);
    return "<table width=" + w + "  border=0 cellspacing=0 cellpadding=0>" +
           "<tr><td height=25><table width=" + w +
           "  border=0 align=center cellpadding=0 cellspacing=0 bgcolor=#E4E4E4>" +
           "<tr><td bgcolor=#FFFFFF><table width=" + w +
           "  border=0 cellpadding=3 cellspacing=0 bgcolor=#7BAA31><tr>";
}

// One index cell that jumps to the anchor; an empty anchor and label fill a row.
std::string IndexCell(const std::string& anchor, const std::string& label) {
    // The anchor is quoted twice, and the order matters: first as a script string, then as an
    // attribute value. The browser undoes the attribute quoting before it runs the script. The
    // label is inserted as it is, so the caller must have escaped it.
    return "<td  width=160 height=23 align=left valign='middle nowrap' class=buttona onClick=" +
           platform::text::QuoteAttr("location.href=" + platform::text::JsQuoted("#" + anchor)) +
           " onMouseDown=this.className='buttondown' onMouseOver=this.className='buttonover' "
           "onMouseOut=this.className='buttona'>" +
           label + "</td>";
}

// An entry ready for output. Title and content are inserted without further treatment, so they
// must already be HTML; the anchor is raw and gets quoted where it is used.
struct Shown {
    std::string anchor;
    std::string title;  // escaped
    std::string content;
};

// The index, four entries a row; the page's start already opened the first row once.
std::string Index(const std::vector<Shown>& shown, int width) {
    std::string out;
    const std::size_t n = shown.size();
    // i counts from 1 because it is also the number in the label. Rows open at 1, 5, 9 and close
    // at 4, 8, 12.
    for (std::size_t i = 1; i <= n; ++i) {
        if ((i - 1) % 4 == 0) out += IndexRowOpen(width);
        out += IndexCell(shown[i - 1].anchor, std::to_string(i) + "、" + shown[i - 1].title);
        if (i % 4 == 0) out += kRowClose;
    }
    // Fills up a last row that is not full. With 6 entries the second row holds two cells, k runs
    // over 2 and 3 and adds two blank ones, then the row is closed. With 8 entries, or none,
    // nothing is added.
    if (n % 4 != 0) {
        for (std::size_t k = n % 4; k < 4; ++k) out += IndexCell("", "");
        out += kRowClose;
    }
    return out;
}

// The link goes to the empty fragment "#", which browsers take as the top of the page.
std::string GoToTop(const std::string& appPath) {
    return "<TR><TD vAlign=center align=right><A href=#><IMG src='" +
           Picture(appPath, "Help_GotoTop.gif") +
           "' alt=8 width=60 height=17 border=0></A></TD></TR>   ";
}

// Escaping comes first; done the other way round, it would turn the inserted br tags into visible
// text.
std::string PlainContent(std::string_view content) {
    return pages::LineBreaksToBr(platform::text::HtmlEscape(content));
}

// The bg_02.gif table that the guide's banners open.
std::string BannerTable(const std::string& appPath) {
    return "<TABLE cellSpacing=0 cellPadding=0 width=708 align=center background='" +
           Picture(appPath, "bg_02.gif") + "' border=0>";
}

// Uses the same table opening three times. The first two tables are closed here, but the third and
// the padded 645-wide table inside it stay open: the guide's sections go into that last cell, and
// GuidePage closes both tables after them.
std::string GuideBanner(const std::string& appPath) {
    const std::string table = BannerTable(appPath);
    return table +
           "<TBODY><TR><TD style=PADDING-BOTTOM: 6px; PADDING-TOP: "
           "5px>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</TD></TR></TBODY></TABLE>" +
           table +
           "<TBODY><TR><TD><TABLE height=63 cellSpacing=0 cellPadding=0 width=645 align=center "
           "background='" +
           Picture(appPath, "top.gif") + "' border=0>" +
           "<TBODY><TR><TD style=PADDING-TOP: 9px align=middle><div align=center><STRONG "
           "style=FONT-SIZE: 14px>应用指南</STRONG></div></TD>" +
           "</TR></TBODY></TABLE></TD></TR></TBODY></TABLE>" + table +
           "<TBODY><TR><TD><TABLE cellSpacing=0 cellPadding=0 width=645 align=center  "
           "background='" +
           Picture(appPath, "bg(1).gif") + "' border=0>" +
           "<TBODY><TR><TD><TABLE cellSpacing=0 cellPadding=0 width=580 align=center  "
           "background='" +
           Picture(appPath, "line.gif") + "' border=0>" +
           "<TBODY><TR><TD height=1></TD></TR></TBODY></TABLE></TD></TR></TBODY></TABLE>" +
           "<TABLE cellSpacing=0 cellPadding=0 width=645 align=center background='" +
           Picture(appPath, "bg(1).gif") + "' border=0><TBODY>" +
           "<TR><TD style='PADDING-RIGHT: 60px; PADDING-LEFT: 60px; LINE-HEIGHT: 24px; "
           "PADDING-TOP: 20px'>";
}

// Its second table ends in an open cell, which the last line of GuidePage closes.
std::string GuideClosingBanner(const std::string& appPath) {
    return "<TABLE cellSpacing=0 cellPadding=0 width=708 align=center background='" +
           Picture(appPath, "bg_02.gif") + "' border=0><TBODY>" + "<TR><TD>" +
           "<TABLE height=38 cellSpacing=0 cellPadding=0 width=645 align=center background='" +
           Picture(appPath, "bottom.gif") + "' border=0>" +
           "<TBODY><TR><TD>&nbsp;</TD></TR></TBODY></TABLE></TD></TR></TBODY></TABLE>" +
           "<TABLE height=30 cellSpacing=0 cellPadding=0 width=708 align=center "
           "border=0><TBODY><TR><TD style=LINE-HEIGHT: 24px align=middle background='" +
           Picture(appPath, "bg_02.gif") + "'>";
}

}  // namespace

// Blanks around the content do not count: three characters or fewer leave the entry out, four keep
// it.
bool CountsOnRelatedPage(const InfoEntry& entry) {
    return common::textchars::CharCount(common::textchars::TrimBlanks(entry.content)) > 3;
}

std::string RelatedMaterialPage(std::string_view head, const std::string& appPath,
                                const std::vector<InfoEntry>& entries) {
    std::vector<Shown> shown;
    for (const auto& e : entries) {
        // An entry left out here gets neither an index cell nor a section, and the numbering stays
        // without gaps: if the second of three is dropped, the others are labelled 1 and 2.
        if (!CountsOnRelatedPage(e)) continue;
        // A content that starts with "<!" is HTML; any other is plain text.
        shown.push_back({e.id, platform::text::HtmlEscape(e.title),
                         e.content.starts_with("<!") ? pages::SanitizeBankHtml(e.content)
                                                     : PlainContent(e.content)});
    }
    // The head goes in unescaped because it is markup itself; an empty head still gives a page.
    // The first index row is opened here, before Index adds its own.
    std::string page = std::string(kCharset) + "<center>" + std::string(head) +
                       "<BODY topmargin=0 leftmargin=0 rightmargin=0 bottommargin=0 " +
                       std::string(pages::PageGuardAttributes()) + " >" + IndexRowOpen(702);
    page += Index(shown, 702);
    page += "<br><br><p><TR><TD height=1></p>";
    // Built once, as it is the same for each section; a section uses it twice, below the title and
    // below the content.
    const std::string top = GoToTop(appPath);
    for (const Shown& s : shown) {
        page += "<TABLE cellSpacing=0 cellPadding=3 width=645 align=center border=0><TR>";
        page += "<TD height=19><IMG src='" + Picture(appPath, "ARROW_03.gif") +
                "' alt=6 width=7 height=7>";
        // The anchor is the entry's id, not its number on the page, because trv2_Click jumps by
        // id.
        page += "<A name=" + platform::text::QuoteAttr(s.anchor) +
                " ><font color=#ff0000><strong>" + s.title + "</strong></font></A></td></tr>";
        page += " <TD><HR width=98% SIZE=1></TD>" + top;
        page +=
            "<TR><TD height=1><p><BR><table width=645><TD width=645 "
            "style='word-wrap:break-word'>" +
            s.content + "</td></table></p></TD></TR>" + top;
    }
    page += "</TABLE></TBODY></TABLE></BODY></HTML></center>";
    return page;
}

// Differs from the related page in two ways: anchors are running numbers instead of ids, and each
// content is treated as plain text, so markup in it is displayed rather than applied.
std::string GuidePage(std::string_view head, const std::string& appPath,
                      const std::vector<InfoEntry>& entries) {
    std::vector<Shown> shown;
    for (const auto& e : entries) {
        // Only a truly empty content is dropped; one of blanks stays, unlike on the related page.
        if (e.content.empty()) continue;
        // Taken before the push, so it equals the number Index will print. If the second of three
        // entries is empty, the third gets the anchor "2" and the label "2、".
        const std::string n = std::to_string(shown.size() + 1);
        shown.push_back({n, platform::text::HtmlEscape(e.title), PlainContent(e.content)});
    }
    std::string page = std::string(kCharset) + "<center>" + std::string(head) +
                       "<BODY topmargin=0 leftmargin=0 rightmargin=0 bottommargin=0 "
                       "background='" +
                       Picture(appPath, "bg.gif") + "'>" + IndexRowOpen(708);
    page += Index(shown, 708);
    if (shown.size() % 4 != 0) page += kRowClose;
    // Must come before the sections, which are written into the cell it leaves open.
    page += GuideBanner(appPath);
    page += "<TABLE cellSpacing=0 cellPadding=3 width=98% align=center border=0><TBODY><TR>";
    const std::string top = GoToTop(appPath);
    for (const Shown& s : shown) {
        page += "<TD height=19><IMG src='" + Picture(appPath, "ARROW_03.gif") +
                "' alt=6 width=7 height=7><A name=" + platform::text::QuoteAttr(s.anchor) +
                "><font color=#ff0000><strong>" + s.title + "</strong></font></A></TD></TR>";
        page += " <TD><HR width=98% SIZE=1></TD><TR><TD height=1><p><BR>" + s.content +
                "</p></TD></TR>" + top;
    }
    page += "</TBODY></TABLE><P style=MARGIN: 15px 0px 0px><BR></P>";
    // Ends the padded cell with its table, then the outer banner table, both opened by
    // GuideBanner.
    page += "<P align=center><BR></P></TD></TR></TBODY></TABLE></TD></TR></TBODY></TABLE>";
    // Comes after those tables are closed, so the bottom banner stands below the guide's text and
    // not inside it.
    page += GuideClosingBanner(appPath);
    page += "</TD></TR></TBODY></TABLE></BODY></HTML></center></center>";
    return page;
}

}  // namespace tavlen::shell

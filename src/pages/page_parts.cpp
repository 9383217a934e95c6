/*
 * Builds small HTML and script fragments and normalises bank values for the question-page
 * renderers. The functions keep no state: each returns a new value from its arguments, and display
 * settings come in through PageLook. The fold-out pair is the largest piece and gets its two
 * images from Picture, which resolves them in the program folder.
 */
#include "pages/page_parts.h"

#include "common/util/numeric_value.h"
#include "pages/bank_html.h"
#include "pages/html_text.h"

namespace tavlen::pages::parts {

std::optional<std::int64_t> ToInt(std::string_view text) {
    return common::WholeNumberText(text);
}

platform::db::Value IdValue(const std::string& id) {
    // "123" becomes an integer value, while "A12" stays text.
    if (auto v = ToInt(id)) return *v;
    return id;
}

std::string JudgeLetters(std::string key) {
    if (key == "T") return "A";
    if (key == "F") return "B";
    return key;
}

std::string ExplanationText(const platform::db::Value& explanation,
                            const platform::db::Value& page) {
    if (explanation.isNull()) return {};
    std::string x = SanitizeBankHtml(explanation.asText());
    // The order of these tests matters: asInt is reached only for an integer or for text that
    // reads as a whole number, so a page of "" or "xii" adds nothing.
    bool hasPage = !page.isNull() && !page.asText().empty() &&
                   (page.type() == platform::db::Value::Type::Integer || ToInt(page.asText())) &&
                   page.asInt() != 0;
    if (hasPage) x += "   教材页码：第 " + std::to_string(page.asInt()) + " 页";
    return x;
}

std::string Send(const std::string& command) {
    return "location.href='happ://" + command + "';";
}

std::string InputTypeAttr(const std::string& type) {
    // Without the quotes an empty type would leave "type=" open, and the browser would take the
    // next attribute as its value.
    return type.empty() ? "''" : type;
}

std::string Picture(const PageLook& look, const std::string& relative) {
    return QuoteAttr(AppAddress(look, relative));
}

std::string FoldOutPair(const PageLook& look, const std::string& shownId,
                        const std::string& hiddenId, const std::string& showPicture,
                        const std::string& hidePicture, const std::string& innerTableBorder,
                        const std::string& cell) {
    // expandIt receives the bare ids, whereas the two divs below carry them with "Child" appended.
    // Returning false stops the link's own action.
    std::string toggle =
        "expandIt(" + JsQuoted(shownId) + ");expandIt(" + JsQuoted(hiddenId) + ");return false;";
    // The cell text follows a <tr> directly, so it must bring its own <td>.
    return "<DIV class=showchild id=" + QuoteAttr(shownId + "Child") +
           "><table width='98%' border='0' cellspacing='0' cellpadding='0'><tr><td "
           "width='30'></td><td height='13'><A onclick=\"" +
           toggle + "\" href='javascript:;'><img src=" + Picture(look, showPicture) +
           " border='0'></A></td></tr></table></DIV>" +
           "<DIV class=child id=" + QuoteAttr(hiddenId + "Child") +
           "><table width='98%' border='0' cellspacing='0' cellpadding='0'><tr><td "
           "width='30'>&nbsp;</td><td valign='top' colspan='2' rowspan='2'><table width='98%' "
           "border='" +
           innerTableBorder + "' cellspacing='0' cellpadding='0'><tr><td><A onclick=\"" + toggle +
           "\" href='javascript:;'><img src=" + Picture(look, hidePicture) +
           " border='0'></A></td></tr><tr>" + cell + "</tr></table></td></tr></table></DIV>";
}

}  // namespace tavlen::pages::parts

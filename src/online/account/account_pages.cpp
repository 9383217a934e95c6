/*
 * Serves three buttons that fill one browser: one writes a locally built account page, the other
 * two open study-time pages of the server. All three blank the browser first, then ask the
 * server's database about the card. The account page is written whatever the query gives, while
 * the study-time pages are opened only after a positive record count.
 */
#include "online/account/account_pages.h"

#include "common/util/date_time_text.h"
#include "pages/page_text.h"
#include "platform/text/html_escape.h"

namespace tavlen::online {
namespace {

constexpr const char* kBlank = "about:blank";
// Ends inside an open row, which AddTable fills and closes. The blue background shows through the
// 1-pixel cell spacing as grid lines around the cells.
constexpr const char* kTable =
    "<div><table cellspacing=1 cellpadding=0 width=100% align=center bgcolor=#0099ff "
    "border=0><tr>";

void AddCells(std::string& page, const std::vector<std::string>& texts, bool head) {
    const char* cell = head ? "<td align=center width=10% bgcolor=#9dd7fd height=18>"
                            : "<td align=center  bgcolor=#ffffff height=18 width=10%>";
    for (const std::string& t : texts) {
        page += cell;
        // Escaping happens here for headings and values alike, so callers pass plain text; text
        // escaped beforehand would show its entities.
        page += "<div align=center class=STYLE5>" + platform::text::HtmlEscape(t) + "</div></td>";
    }
}

// Writes one heading row and one value row. The two lists are matched by position alone, so they
// need the same length and order.
void AddTable(std::string& page, const std::vector<std::string>& heads,
              const std::vector<std::string>& values) {
    page += kTable;
    AddCells(page, heads, true);
    page += "</tr><tr>";
    AddCells(page, values, false);
    page += "</tr></table></div>";
}

}  // namespace

std::string AccountDateText(const std::string& serverDate) {
    auto t = common::Parse(serverDate);
    return t ? common::Format(*t) : serverDate;
}

std::string BuildAccountPage(const common::remote::AccountRow& row) {
    // The leading print style hides the body on paper, so a printout of this page comes out empty.
    std::string page =
        "<style>@media print{body{display:none}}</style>"
        "<html><head><meta http-equiv='Content-Type' content='text/html; charset=utf-8'>"
        "<style>.STYLE5 {font-size: 12px}</style></head>"
        "<body topmargin=0 leftmargin=0 rightmargin=0 bottommargin=0 bgcolor=#ffffff " +
        std::string(pages::PageGuardAttributes()) + ">";
    AddTable(page, {"学习卡号"}, {row.card});
    const std::string registered = AccountDateText(row.registeredAt);
    // The date of use: the server gives no column of its own for it.
    const std::string used = registered;
    // Tests the raw server text, and only at its beginning. An empty registeredAt does not match
    // and therefore gets the table with three columns.
    if (row.registeredAt.rfind("1900", 0) == 0) {
        AddTable(page, {"使用日期", "登录次数"}, {used, row.loginCount});
    } else {
        AddTable(page, {"注册日期", "使用日期", "登录次数"}, {registered, used, row.loginCount});
    }
    page += "</body></html>";
    return page;
}

// The card goes under xxkh here but under zcxlh in the totals request; the two scripts' parameter
// names are not interchangeable.
std::string StudyTimeDetailUrl(const std::string& serverBaseUrl, const std::string& card,
                               const std::string& randomText) {
    return ServerScriptRequest("usersjlist2.asp",
                               {{"xxkh", card}, {"page", "1"}, {"idd", randomText}})
        .Url(serverBaseUrl);
}

std::string StudyTimeTotalsUrl(const std::string& serverBaseUrl, const std::string& card,
                               const std::string& randomText) {
    return ServerScriptRequest("usersjtj2.asp", {{"zcxlh", card}, {"idd", randomText}})
        .Url(serverBaseUrl);
}

void AccountPages::PushButton8_Click(const std::string& card) {
    browser_.Navigate(kBlank);
    common::remote::AccountRow row;
    auto found = common::remote::SelectAccount(serverSql_, card);
    // The outer test is for a failed query, the inner one for a card without a row. In both cases
    // the default row is used.
    if (found && *found) row = **found;
    browser_.WritePage(BuildAccountPage(row));
}

// Shows the message itself before returning false, so the click handlers simply return and must
// not add one of their own.
bool AccountPages::HasStudyTime(const std::string& card) {
    auto n = common::remote::CountStudyTimeRecords(serverSql_, card);
    if (!n) {
        // Not "no records": the count could not be read.
        const std::string& why = serverSql_.GetHttpError();
        prompt_.Message(why.empty() ? "服务器出错或连接失败." : why);
        return false;
    }
    if (*n <= 0) {
        prompt_.Message(kNoStudyTime);
        return false;
    }
    return true;
}

void AccountPages::PushButton10_Click(const std::string& serverBaseUrl, const std::string& card) {
    browser_.Navigate(kBlank);
    // Leaving here keeps the blank page, so an earlier card's page does not stay beside the
    // message.
    if (!HasStudyTime(card)) return;
    browser_.Navigate(StudyTimeDetailUrl(serverBaseUrl, card, buster_.RandomText()));
}

void AccountPages::PushButton11_Click(const std::string& serverBaseUrl, const std::string& card) {
    browser_.Navigate(kBlank);
    if (!HasStudyTime(card)) return;
    browser_.Navigate(StudyTimeTotalsUrl(serverBaseUrl, card, buster_.RandomText()));
}

}  // namespace tavlen::online

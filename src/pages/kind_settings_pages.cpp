/*
 * Builds three tables as HTML pages (bank totals, kind settings, kind points) and handles the
 * commands two of them send. Builders and handlers agree on element ids: the number after "sl",
 * "xz" or "fzsl" is the row ID, and a handler reads the field back under the same id. Counts and
 * ticks are kept in txsetb of the work database, points in the INI file. A link reaches its
 * handler only after BindKindSettingCommands, and txset and txfzset redraw their page after
 * saving.
 */
#include "pages/kind_settings_pages.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/database/bank_lists.h"
#include "common/settings/ini_file.h"
#include "common/util/numeric_value.h"
#include "pages/html_text.h"
#include "papers/composition.h"
#include "platform/text/html_escape.h"

namespace tavlen::pages {
namespace {

constexpr size_t kMaxOverviewSubjects = 300;
constexpr size_t kMaxKindRows = 50;
constexpr double kMaxKindCount = 200;

// The points of the kinds with tklrtxb ID 2, 3 and 4.
struct PointsKey {
    int id;
    const char* iniKey;
};
constexpr std::array<PointsKey, 3> kPointsKeys = {{{2, "dxtfz"}, {3, "duoxtfz"}, {4, "pdtfz"}}};
constexpr const char* kSection = "xhqset";

// Rows go in verbatim, so callers must escape their text first. The body's handlers cancel
// selection, copying, the context menu and keys pressed with Ctrl, Alt or Shift.
std::string Frame(const papers::PapersContext& ctx, const std::string& rows) {
    return "<html><body style='overflow:auto;' bgcolor=ffffff topmargin=0 leftmargin=0 "
           "rightmargin=0 bottommargin=0 onkeydown='if "
           "(event.ctrlKey||event.altKey||event.shiftKey){event.keyCode=37;event.returnValue="
           "false;}' onSelectStart='return(false)' oncontextmenu='return(false)' oncopy='return "
           "false;' oncut='return false;' >"
           "<LINK href=" +
           QuoteAttr(platform::text::LocalAddress(ctx.appPath + "/skin/img/core.css")) +
           " type=text/css rel=stylesheet><style type='text/css'>.STYLE5 {font-size: 12px}</style>"
           "<div><table cellspacing=1 cellpadding=0 width=100% align=center bgcolor=#0099ff "
           "border=0><tbody>" +
           rows + "</tbody></table></div></body></html>";
}

// A data cell holding markup that is already safe.
std::string Cell(int width, const std::string& html, const char* align = "center") {
    return "<td align=center  bgcolor=#ffffff height=24 width=" + std::to_string(width) +
           "%><div class=STYLE5 align=" + align + ">" + html + "</div></td>";
}

// The name serves as both id and name. The value is quoted as an attribute, while type is inserted
// as it is and must be a literal such as "text".
std::string Input(const std::string& type, int size, const std::string& value,
                  const std::string& name) {
    return "<input type='" + type + "' size=" + std::to_string(size) +
           " value=" + QuoteAttr(value) + " id=" + QuoteAttr(name) + " name=" + QuoteAttr(name) +
           " />";
}

std::string Link(const std::string& command, int id, const std::string& name) {
    return "<a class=funBtn1 href='happ://ct." + command + "(" + std::to_string(id) +
           ")' id=" + QuoteAttr(name) + " name=" + QuoteAttr(name) + ">修改</a>";
}

std::string KindName(platform::db::Database& work, int id) {
    auto v = work.QueryValue("SELECT tx FROM txsetb WHERE ID = ?", {id});
    // The first test covers a failed query, the second a missing value; both give an empty name,
    // so the caller's message merely lacks it.
    return v && *v ? (*v)->asText() : "";
}

void Show(papers::PapersContext& ctx, const std::string& text) {
    ctx.prompt.Message(text);
}

}  // namespace

// A missing input field ends the call silently; otherwise the page is redrawn on every path, so a
// refused entry gives way to the stored count.
void txset(papers::PapersContext& ctx, platform::browser::PageBrowser& Webtx, int id) {
    const auto typed = Webtx.ElementValue("sl" + std::to_string(id));
    if (!typed) return;
    // The sign is dropped, so "-5" is stored as 5.
    const double count = std::fabs(common::NumericValue(*typed));
    // NaN fails the comparison with the limit, so isfinite is needed to refuse it.
    if (count > kMaxKindCount || !std::isfinite(count)) {
        Show(ctx, "单个题型的数量范围为 0～200 请重新输入！");
    } else {
        const std::string c = common::NumberText(count);
        auto stored = ctx.work().Execute("UPDATE txsetb SET ts = ? WHERE ID = ?", {c, id});
        if (!stored) {
            ctx.log.Write("txset", stored.error());
            Show(ctx, "题型数量保存失败！");
        } else {
            Show(ctx, KindName(ctx.work(), id) + "数量修改成功！当前数量为：" + c);
        }
    }
    pages::Tktxdisp(ctx, Webtx);
}

void txxztf(papers::PapersContext& ctx, platform::browser::PageBrowser& Webtx, int id) {
    const auto ticked = Webtx.ElementChecked("xz" + std::to_string(id));
    if (!ticked) return;
    // Stores the tick as "1" or "0"; TktxdispPage ticks the box when the value is 1. After a
    // successful save no redraw is needed, because the browser has already changed the box.
    auto stored =
        ctx.work().Execute("UPDATE txsetb SET tf = ? WHERE ID = ?", {*ticked ? "1" : "0", id});
    if (!stored) {
        ctx.log.Write("txxztf", stored.error());
        Show(ctx, "题型选择保存失败！");
    }
}

// Saves all points fields at once whichever row's link was clicked, hence the unused id. The first
// pass only checks and collects, so one bad field leaves the INI file untouched; the second pass
// writes.
void txfzset(papers::PapersContext& ctx, platform::browser::PageBrowser& Webtxfz, int /*id*/) {
    struct Change {
        const char* iniKey;
        std::string value;
        std::string before;
    };
    std::vector<Change> changes;
    for (const auto& k : kPointsKeys) {
        const auto typed = Webtxfz.ElementValue("fzsl" + std::to_string(k.id));
        if (!typed) continue;  // a kind the bank does not have
        if (!common::IsPlainNumber(*typed)) {
            const auto kind =
                ctx.bank().QueryValue("SELECT 题型 FROM tklrtxb WHERE ID = ?", {k.id});
            Show(ctx, (kind && *kind ? (*kind)->asText() : "") + "的分值必须是数字，请重新输入！");
            return;
        }
        changes.push_back({k.iniKey, common::NumberText(common::NumericValue(*typed)),
                           common::IniRead(ctx.IniPath(), kSection, k.iniKey)});
    }
    // With three changes, a failure at index 2 puts back indexes 0 and 1; a rollback write that
    // fails is logged and the others are still tried.
    for (size_t i = 0; i < changes.size(); ++i) {
        if (common::IniWrite(ctx.IniPath(), kSection, changes[i].iniKey, changes[i].value).ok())
            continue;
        // All or none: put back what was written already.
        for (size_t j = 0; j < i; ++j)
            if (!common::IniWrite(ctx.IniPath(), kSection, changes[j].iniKey, changes[j].before)
                     .ok())
                ctx.log.Write("txfzset", std::string("cannot restore ") + changes[j].iniKey);
        Show(ctx, "题型分值保存失败！");
        return;
    }
    Show(ctx, "题型分值修改成功！");
    pages::Tktxfzdisp(ctx, Webtxfz);
}

// The lambdas hold references, so ctx and both browsers must outlive the bindings. Both command
// objects must be of kind kClasshtml, since the table lists these names for no other kind and
// BindCommand would throw.
void BindKindSettingCommands(Classhtml& kindsPage, platform::browser::PageBrowser& Webtx,
                             Classhtml& pointsPage, platform::browser::PageBrowser& Webtxfz,
                             papers::PapersContext& ctx) {
    pages::BindCommand(kindsPage, "txset", [&ctx, &Webtx](int id) { txset(ctx, Webtx, id); });
    pages::BindCommand(kindsPage, "txxztf", [&ctx, &Webtx](int id) { txxztf(ctx, Webtx, id); });
    pages::BindCommand(pointsPage, "txfzset",
                       [&ctx, &Webtxfz](int id) { txfzset(ctx, Webtxfz, id); });
}

using pages::Cell;
using pages::QuoteAttr;

std::string TkgkdispPage(papers::PapersContext& ctx) {
    // The subjects as Combokm lists them, one index seek each.
    std::vector<std::string> subjects = common::BankSubjects(ctx.bank());
    // Limits the page to 300 subjects, and so the number of count lookups below.
    if (subjects.size() > pages::kMaxOverviewSubjects) subjects.resize(pages::kMaxOverviewSubjects);
    std::string rows;
    for (const char* title : {"序号", "名称", "数量"})
        rows += std::string(
                    "<td align=center bgcolor=#9dd7fd height=18 width=10%><div "
                    "class=STYLE5 align=center><b>") +
                title + "</b></div></td>";
    rows = "<tr>" + rows + "</tr>";
    // The counts are read once while the bank stays unchanged.
    const auto total = ctx.dbs.bankMemo.Count(ctx.bank(), "SELECT count(*) FROM 题库表");
    // A failed count is treated as 0, which leaves the total row blank.
    const std::int64_t n = total ? *total : 0;
    // The loop runs to last inclusive, so the table has at least 10 rows: with 3 subjects, row 0
    // is the total, rows 1 to 3 are subjects and rows 4 to 9 stay blank.
    const size_t last = std::max<size_t>(subjects.size(), 9);
    for (size_t i = 0; i <= last; ++i) {
        std::array<std::string, 3> cells;
        if (i == 0 && n > 0) {
            cells = {"", "<b>题库总数</b>", "<b>" + std::to_string(n) + "</b>"};
        } else if (i >= 1 && i <= subjects.size()) {
            // Row 0 is taken by the total, so row i shows subjects[i - 1]; a failed count leaves
            // its cell blank, unlike a real 0.
            const auto count = ctx.dbs.bankMemo.SubjectCount(ctx.bank(), subjects[i - 1]);
            cells = {std::to_string(i), pages::HtmlEscape(subjects[i - 1]),
                     count ? std::to_string(*count) : ""};
        }
        rows += "<tr>" + Cell(10, cells[0]) + Cell(10, cells[1]) + Cell(10, cells[2]) + "</tr>";
    }
    return pages::Frame(ctx, rows);
}

std::string TktxdispPage(papers::PapersContext& ctx) {
    std::string rows;
    auto kinds = ctx.work().Query("SELECT ID, tx, ts, tf FROM txsetb ORDER BY rowid");
    if (kinds) {
        // Kinds past the first 50 are left off the page but stay in txsetb.
        if (kinds->size() > pages::kMaxKindRows)
            kinds->erase(kinds->begin() + pages::kMaxKindRows, kinds->end());
        for (const auto& r : *kinds) {
            const int id = static_cast<int>(r[0].asInt());
            const std::string n = std::to_string(id);
            const std::string kind = r[1].asText();
            const bool included = common::NumericValue(r[3].asText()) == 1;
            // A click changes the box before onclick runs, so txxztf reads the new state when the
            // navigation arrives. The kind is escaped because it is database text, while n is a
            // formatted integer and needs no escaping.
            rows += "<tr>" +
                    Cell(10, std::string("<input type='checkbox' ") + (included ? "checked" : "") +
                                 " id='xz" + n + "' name='xz" + n +
                                 "' onclick=\"window.location.href='happ://ct.txxztf(" + n +
                                 ")'\" />") +
                    Cell(50,
                         pages::HtmlEscape(kind + "数量") +
                             pages::Input("hidden", 3, kind + "数量", "tx" + n),
                         "left") +
                    Cell(20, pages::Input("text", 5, r[2].asText(), "sl" + n)) +
                    Cell(20, pages::Link("txset", id, "sz" + n)) + "</tr>";
        }
    }
    return pages::Frame(ctx, rows);
}

std::string TktxfzdispPage(papers::PapersContext& ctx) {
    std::string rows;
    auto kinds = ctx.bank().Query("SELECT ID, 题型 FROM tklrtxb WHERE ID IN (2, 3, 4) ORDER BY ID");
    if (kinds) {
        for (const auto& r : *kinds) {
            const int id = static_cast<int>(r[0].asInt());
            // The query admits only the IDs 2, 3 and 4, all listed in kPointsKeys, so the search
            // finds an entry; a new ID in the query needs one there too.
            const auto key = std::find_if(pages::kPointsKeys.begin(), pages::kPointsKeys.end(),
                                          [id](const auto& k) { return k.id == id; });
            const std::string n = std::to_string(id);
            const std::string kind = r[1].asText();
            const double points =
                common::NumericValue(common::IniRead(ctx.IniPath(), pages::kSection, key->iniKey));
            rows += "<tr>" +
                    Cell(50, pages::HtmlEscape(kind) + pages::Input("hidden", 2, kind, "fztx" + n),
                         "left") +
                    Cell(20, pages::Input("text", 5, common::OneDecimalText(points), "fzsl" + n)) +
                    Cell(20, pages::Link("txfzset", id, "fzsz" + n)) + "</tr>";
        }
    }
    return pages::Frame(ctx, rows);
}

void Tkgkdisp(papers::PapersContext& ctx, platform::browser::PageBrowser& brwtkgk) {
    brwtkgk.WritePage(TkgkdispPage(ctx));
}
void Tktxdisp(papers::PapersContext& ctx, platform::browser::PageBrowser& Webtx) {
    Webtx.WritePage(TktxdispPage(ctx));
}
void Tktxfzdisp(papers::PapersContext& ctx, platform::browser::PageBrowser& Webtxfz) {
    Webtxfz.WritePage(TktxfzdispPage(ctx));
}

}  // namespace tavlen::pages

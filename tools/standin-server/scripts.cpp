/*
 * Routes requests to the server's scripts and can spoil their answers on demand. HandleRequest
 * normalises the path, hands control requests to Control, and otherwise looks the path up in
 * Scripts(), asks the shared state for a failure set for that script, and runs the handler with or
 * without it. Paths outside the table fall to the static pages and then to 404. Handlers run on
 * connection threads at the same time, so those here that query the store do so through the handle
 * from Locked().
 */
#include "scripts.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <thread>

#include "bank_scripts.h"
#include "common/util/date_time_text.h"
#include "common/util/numeric_value.h"
#include "gateway.h"
#include "platform/text/html_escape.h"
#include "server_bank.h"
#include "static_pages.h"
#include "update_files.h"

namespace tavlen::standin {
namespace {

// The clock offset a test may set: a century either way.
constexpr std::int64_t kMaxClockOffset = std::int64_t{100} * 366 * 86400;

// Has no leading slash, like the paths in Scripts(), because both are compared with the result of
// NormalizeScriptPath.
constexpr std::string_view kControlPrefix = "__standin/";
// What a failing server sends instead of a stamp: a page of more than 30 characters.
constexpr const char* kOverlongStamp = "<html><body>Server Error in '/' Application.</body></html>";

// The title is escaped here but the body is inserted as it is, so callers must escape the values
// they put into it.
std::string Page(const std::string& title, const std::string& body) {
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">"
           "<title>" +
           platform::text::HtmlEscape(title) + "</title></head><body>" + body + "</body></html>";
}

HttpReply HtmlReply(const std::string& title, const std::string& body) {
    return GbkReply(Page(title, body), "text/html");
}

// ---- the readiness scripts

HttpReply Reachability(ScriptContext& c, const HttpRequest&) {
    return GbkReply(c.edition.ReachabilityAnswer);
}

HttpReply LoginProbe(ScriptContext& c, const HttpRequest& r) {
    ScriptQuery q(r.query());
    // The key ID is found in upper or lower case, but its value must equal the probe account name
    // exactly.
    if (!q.ok() || q.Get("ID") != c.edition.ProbeAccountName) return GbkReply("error");
    return GbkReply("ok*#" + c.edition.ProbeAnswer);
}

// ---- the gateways

HttpReply RunGatewayScript(ScriptContext& c, const HttpRequest& r, Gateway gateway) {
    // Takes the raw query instead of a ScriptQuery, which would cut the SQL at each "&" and turn a
    // raw "+" into a space.
    auto request = ParseGatewayQuery(r.query());
    if (!request) return GbkReply("error:" + request.error());
    return GbkReply(RunGateway(gateway, *request, c.store, c.state, c.edition));
}

HttpReply DatabaseGateway(ScriptContext& c, const HttpRequest& r) {
    return RunGatewayScript(c, r, Gateway::Database);
}

HttpReply WorkCopyGateway(ScriptContext& c, const HttpRequest& r) {
    return RunGatewayScript(c, r, Gateway::WorkCopy);
}

// ---- notices

HttpReply LatestNotice(ScriptContext& c, const HttpRequest& r) {
    ScriptQuery q(r.query());
    if (!q.ok()) return GbkReply("error");
    auto db = c.store.Locked();
    // When several notices share the newest rq, the one with the highest rowid wins.
    auto rows =
        db->Query("SELECT rq, title FROM notices WHERE ksmc=? ORDER BY rq DESC, rowid DESC LIMIT 1",
                  {q.Get("ksmc")});
    if (!rows || rows->empty()) return GbkReply("error");
    return GbkReply((*rows)[0][0].asText() + "*#" + (*rows)[0][1].asText());
}

HttpReply NoticePage(ScriptContext& c, const HttpRequest& r) {
    ScriptQuery q(r.query());
    auto db = c.store.Locked();
    auto rows = db->Query(
        "SELECT rq, title, body FROM notices WHERE ksmc=? "
        "ORDER BY rq DESC, rowid DESC",
        {q.Get("ksmc")});
    // The name comes straight from the request, so it is escaped before it goes into the page.
    std::string body = "<h3>" + platform::text::HtmlEscape(q.Get("ksmc")) + " 在线公告</h3>";
    // A failed query and an empty result look the same to the reader: both show the line for no
    // notices.
    if (!rows || rows->empty()) body += "<p>暂无公告</p>";
    if (rows) {
        for (const platform::db::Row& row : *rows) {
            body += "<div class=notice><h4>" + platform::text::HtmlEscape(row[1].asText()) +
                    "</h4><p class=date>" + platform::text::HtmlEscape(row[0].asText()) +
                    "</p><p>" + platform::text::HtmlEscape(row[2].asText()) + "</p></div>";
        }
    }
    return HtmlReply("在线公告", body);
}

// ---- study-time pages

// One table row per result row, every column an escaped cell.
void AppendTableRows(std::string& body, const std::vector<platform::db::Row>& rows) {
    for (const platform::db::Row& row : rows) {
        body += "<tr>";
        for (size_t i = 0; i < row.size(); ++i)
            body += "<td>" + platform::text::HtmlEscape(row[i].asText()) + "</td>";
        body += "</tr>";
    }
}

HttpReply StudyTimeList(ScriptContext& c, const HttpRequest& r) {
    ScriptQuery q(r.query());
    auto db = c.store.Locked();
    // The column order must match the header cells below, since AppendTableRows writes the cells
    // in the order selected. The table is the one filled by the insert into regusertime in the
    // database gateway.
    auto rows = db->Query(
        "SELECT kssj, jssj, bcys, km, xxnr FROM regusertime WHERE xxkh=? "
        "ORDER BY rowid",
        {q.Get("xxkh")});
    std::string body =
        "<table border=1 id=list><tr><th>开始时间</th><th>结束时间</th>"
        "<th>学习时长(秒)</th><th>科目</th><th>学习内容</th></tr>";
    if (rows) AppendTableRows(body, *rows);
    body += "</table>";
    return HtmlReply("学习时间明细", body);
}

HttpReply StudyTimeTotals(ScriptContext& c, const HttpRequest& r) {
    ScriptQuery q(r.query());
    auto db = c.store.Locked();
    // The request key here is zcxlh, although it is compared with the column xxkh. Two rows of one
    // km with bcys 60 and 90 give a single row with count 2 and sum 150.
    auto rows = db->Query(
        "SELECT km, count(*), sum(bcys) FROM regusertime WHERE xxkh=? "
        "GROUP BY km ORDER BY km",
        {q.Get("zcxlh")});
    std::string body =
        "<table border=1 id=totals><tr><th>科目</th><th>学习次数</th>"
        "<th>学习时长(秒)</th></tr>";
    if (rows) AppendTableRows(body, *rows);
    body += "</table>";
    return HtmlReply("学习时间统计", body);
}

// ---- question feedback

HttpReply FeedbackCount(ScriptContext& c, const HttpRequest& r) {
    ScriptQuery q(r.query());
    auto db = c.store.Locked();
    // The request keys differ from the columns: bsz is matched with bs, ksmcz with ssks and kskmz
    // with tx. FeedbackStore fills those columns from keys that have the column names.
    auto n = db->QueryValue(
        "SELECT count(*) FROM feedback WHERE bs=? AND ssks=? AND tx=? "
        "AND zcxlh=?",
        {q.Get("bsz"), q.Get("ksmcz"), q.Get("kskmz"), q.Get("zcxlh")});
    // A database failure is sent as status 500, so it cannot be mistaken for a count.
    if (!n) return HttpReply{500, "text/plain", n.error(), false};
    return GbkReply(*n ? (*n)->asText() : "0");
}

HttpReply FeedbackStore(ScriptContext& c, const HttpRequest& r) {
    // Each entry is both a request key and a column name of the feedback table, so a new one needs
    // a column of the same name. Only these fixed names go into the SQL text; the request's values
    // are bound.
    static const char* const kKeys[] = {"th",  "tx",   "tm",   "xxa",  "xxb",   "xxc",  "xxd",
                                        "xxe", "zqx",  "zj",   "dajs", "ddp",   "bs",   "ym",
                                        "yx",  "ksxm", "fknr", "fkrq", "zcxlh", "ksda", "ssks"};
    ScriptQuery q(r.query());
    if (!q.ok()) return GbkReply("error");
    platform::db::Params params;
    std::string columns, marks;
    // Columns, marks and values grow together and so stay in step: after two keys they are
    // "th,tx", "?,?" and two parameters. A key missing from the request is stored as an empty
    // text.
    for (const char* key : kKeys) {
        params.emplace_back(q.Get(key));
        columns += (columns.empty() ? "" : ",") + std::string(key);
        marks += marks.empty() ? "?" : ",?";
    }
    auto db = c.store.Locked();
    auto done =
        db->Execute("INSERT INTO feedback (" + columns + ") VALUES (" + marks + ")", params);
    return GbkReply(done ? "ok" : "error");
}

// A local wall-clock time back to a system time point.
std::chrono::system_clock::time_point LocalToSystem(common::LocalTime t) {
    const auto days = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day ymd{days};
    const std::chrono::hh_mm_ss hms{t - days};
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so 2024-03-05 becomes 124, 2 and 5.
    tm.tm_year = static_cast<int>(ymd.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    tm.tm_hour = static_cast<int>(hms.hours().count());
    tm.tm_min = static_cast<int>(hms.minutes().count());
    tm.tm_sec = static_cast<int>(hms.seconds().count());
    // A negative value lets mktime work out whether daylight saving time applies at that moment.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// ---- control endpoint (loopback only, like the whole server)

HttpReply Control(ScriptContext& c, const std::string& command, const HttpRequest& r) {
    // Runs one command that changes the state or the store for later requests. A bad argument or
    // an unknown command is answered with 400 and a reason, so a test can notice a mistyped
    // request.
    ScriptQuery q(r.query());
    auto bad = [](const std::string& why) { return HttpReply{400, "text/plain", why, false}; };
    if (!q.ok()) return bad("bad query");
    if (command == "failure") {
        // The mode must parse and the script must be named before anything is set. The meaning of
        // value depends on the mode: seconds for a stall, milliseconds for a delay, the status
        // code for an HTTP status.
        auto mode = ParseFailureMode(q.Get("mode"));
        if (!mode || q.Get("script").empty()) return bad("script and mode wanted");
        c.state.SetFailure(q.Get("script"),
                           Failure{*mode,
                                   common::ClampedNumericValue<int>(
                                       q.Get("value"), std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max()),
                                   common::ClampedNumericValue<int>(
                                       q.Get("after"), 0, std::numeric_limits<int>::max())});
        return HttpReply{200, "text/plain", "ok", false};
    }
    if (command == "version") {
        auto db = c.store.Locked();
        // The last argument tells whether a stem was sent at all, so an empty stem can be told
        // from a missing one.
        Status s = SetQuestionVersion(
            *db, q.Get("table"),
            common::ClampedNumericValue<std::int64_t>(q.Get("id"), 0, INT64_MAX), q.Get("stamp"),
            q.Has("stem") ? q.Get("stem") : std::string(), q.Has("stem"));
        return s ? HttpReply{200, "text/plain", "ok", false} : bad(s.error());
    }
    if (command == "clear") {
        c.state.ClearFailures();
        return HttpReply{200, "text/plain", "ok", false};
    }
    if (command == "clock") {
        // With several keys in one request, time wins over text and text over offset; the others
        // are ignored.
        if (q.Has("time")) {
            auto t = common::Parse(q.Get("time"));
            if (!t) return bad("time wanted as YYYY-MM-DD HH:MM:SS");
            c.state.SetFixedClock(LocalToSystem(*t));
        } else if (q.Has("text")) {
            c.state.SetClockText(q.Get("text"));
        } else {
            // The offset is kept within 100 * 366 * 86400 = 3162240000 seconds either way. That is
            // more than 32 bits hold, hence the 64-bit type.
            c.state.SetClockOffset(std::chrono::seconds(common::ClampedNumericValue<std::int64_t>(
                q.Get("offset"), -kMaxClockOffset, kMaxClockOffset)));
        }
        return HttpReply{200, "text/plain", "ok", false};
    }
    return bad("unknown command");
}

// Covers the failures that answer without running the handler. HandleRequest deals with the other
// modes itself and does not call this for them; the default branch would give an empty reply with
// status 200.
HttpReply ApplyFailure(const Failure& failure, const Script& script) {
    switch (failure.mode) {
        case FailureMode::Refuse:
            return HttpReply{200, "", "", true};
        case FailureMode::Error:
            return GbkReply(script.errorBody);
        case FailureMode::Malformed:
            return GbkReply(script.malformedBody);
        default:
            return HttpReply{};
    }
}

}  // namespace

const std::vector<Script>& Scripts() {
    // Built once on the first call, which the language makes safe between threads, and not changed
    // afterwards. Each entry holds the path, the handler, the body for an error failure and the
    // body for a malformed one. HandleRequest compares paths exactly, so they must be written as
    // NormalizeScriptPath returns them.
    static const std::vector<Script> scripts = {
        {"lmnet/netyz.asp", Reachability, "error", "<html>server busy</html>"},
        {"lmnet/login.asp", LoginProbe, "error", "garbled reply"},
        {"lmnet/tvsoftmdb/remotesql1.asp", DatabaseGateway, "error:stand-in failure",
         "success|vbcrlf|garbled"},
        {"lmnet/tvsoftmdb/remotemdb1.asp", WorkCopyGateway, "error:stand-in failure",
         "success|vbcrlf|garbled"},
        {"lmnet/infotoweb_ksxxa.asp", LatestNotice, "error", "garbled reply"},
        {"lmnet/ksxx.asp", NoticePage, "error", "<html><body>garbled"},
        {"lmnet/usersjlist2.asp", StudyTimeList, "error", "<html><body>garbled"},
        {"lmnet/usersjtj2.asp", StudyTimeTotals, "error", "<html><body>garbled"},
        {"lmnet/stfkcount.asp", FeedbackCount, "error", "garbled"},
        {"lmnet/stfk.asp", FeedbackStore, "error", "garbled"},
        {"lmnet/infotoweb_zwb8rq.asp", QuestionStamp, "error", kOverlongStamp},
        {"lmnet/infotoweb_zwb8c.asp", QuestionContent, "error", "1*#2*#3"},
        {"lmnet/infotoweb_zwb8ztrq.asp", SubQuestionStamp, "error", kOverlongStamp},
        {"lmnet/infotoweb_zwb8zt.asp", SubQuestionContent, "error", "1*#2*#3"},
        {"lmnet/ytupdate2rq.asp", PredictedStamp, "error", kOverlongStamp},
        {"lmnet/ytupdate2.asp", PredictedContent, "error", "1*#2*#3"},
        {"lmnet/ytsjlist.asp", PredictedChapters, "error", "<html><body>garbled"},
        {"lmnet/yths.asp", PredictedCount, "error", "garbled"},
        {"lmnet/ytxml.asp", PredictedPaper, "error", "<DataPool><Total>2</Total><_1>"},
        {"softupdate/update.xml", UpdateManifest, "error", "<update><info/>"},
        {"softupdate/update.xml.sig", UpdateManifestSignature, "error", "00"},
    };
    return scripts;
}

HttpReply HandleRequest(ScriptContext& context, const HttpRequest& request) {
    const std::string path = NormalizeScriptPath(request.path());
    // Tested before the table, so no failure set for a script can block the control requests that
    // clear it.
    if (path.compare(0, kControlPrefix.size(), kControlPrefix) == 0) {
        return Control(context, path.substr(kControlPrefix.size()), request);
    }
    for (const Script& script : Scripts()) {
        if (script.path != path) continue;
        // Asked only once a script has matched, so requests for unlisted paths leave the failures
        // alone.
        const Failure failure = context.state.TakeFailure(path);
        // Sleeps for the given seconds, or 30 when the value is zero or negative, and then answers
        // normally below. No store handle is held yet, so only this connection's thread waits.
        if (failure.mode == FailureMode::Stall) {
            std::this_thread::sleep_for(
                std::chrono::seconds(failure.value > 0 ? failure.value : 30));
        } else if (failure.mode == FailureMode::Delay) {
            // A negative value counts as no delay; 250 waits a quarter of a second before the
            // normal answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(failure.value, 0)));
        } else if (failure.mode == FailureMode::LoseReply) {
            // The handler really runs, so its changes are stored, and only then is the connection
            // dropped. This lets a test see what the client does when the work was done but the
            // answer never arrived.
            script.handle(context, request);
            return HttpReply{200, "", "", true};
        } else if (failure.mode == FailureMode::HttpStatus) {
            // Keeps the handler's body and effects and replaces just the status. With 503 the
            // client gets the usual text under "Service Unavailable".
            HttpReply reply = script.handle(context, request);
            reply.status = failure.value;
            return reply;
        } else if (failure.mode != FailureMode::None) {
            return ApplyFailure(failure, script);
        }
        return script.handle(context, request);
    }
    // Reached when no script has the path, so a script takes precedence over a static page with
    // the same path.
    if (auto page = StaticPage(path)) return *page;
    return HttpReply{404, "text/plain", "not found", false};
}

}  // namespace tavlen::standin

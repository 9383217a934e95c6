/*
 * Answers SQL requests by matching them against a fixed table of statements. ParseGatewayQuery
 * splits and decodes the raw query; RunGateway then reduces the SQL to a template with "?" for
 * each literal, looks that up for the gateway asked, and runs the SQLite text of the matching
 * entry with the literals bound as parameters. The client's own SQL text is never handed to the
 * database. A parsing failure comes back as a Result error, a failure while running as an "error:"
 * text.
 */
#include "gateway.h"

#include <algorithm>
#include <vector>

#include "common/util/date_time_text.h"
#include "platform/net/url_encoding.h"
#include "platform/text/gbk.h"
#include "sql_template.h"

namespace tavlen::standin {
namespace {

enum class Kind {
    Clock,   // answers the server clock as the count text, without a field name
    Select,  // answers the rows
    Change   // answers success without rows
};

// The "?" marks in sqlite must stand in the same order as those in statement, because the client's
// literals are bound by position.
struct Allowed {
    Gateway gateway;
    const char* statement;  // as the client writes it, "?" for each literal
    const char* sqlite;     // what the stand-in runs
    Kind kind;
};

// The clock entry has no SQLite text, since RunGateway answers it before touching the store. The
// two selects of work-copy rows add an ORDER BY that the client does not send, which fixes the row
// order of the reply.
const Allowed kAllowed[] = {
    {Gateway::Database, "select getdate()", "", Kind::Clock},
    {Gateway::Database, "select 考试名称,登录密码,账号 from userb where 账号=?",
     "SELECT 考试名称,登录密码,账号 FROM userb WHERE 账号=?", Kind::Select},
    {Gateway::Database, "update userb set 离线日期=? where 账号=?",
     "UPDATE userb SET 离线日期=? WHERE 账号=?", Kind::Change},
    {Gateway::Database,
     "insert into regusertime (ID,zcxlh,kssj,jssj,bcys,km,xxnr,xxkh) values (?,?,?,?,?,?,?,?)",
     "INSERT INTO regusertime (ID,zcxlh,kssj,jssj,bcys,km,xxnr,xxkh) VALUES (?,?,?,?,?,?,?,?)",
     Kind::Change},
    {Gateway::Database, "select 账号,注册日期,登录次数 from userb where 账号=?",
     "SELECT 账号,注册日期,登录次数 FROM userb WHERE 账号=?", Kind::Select},
    {Gateway::Database, "select count(*) from regusertime where xxkh=?",
     "SELECT count(*) FROM regusertime WHERE xxkh=?", Kind::Select},
    {Gateway::Database, "select count(*) from regusertime where xxkh=? and kssj=?",
     "SELECT count(*) FROM regusertime WHERE xxkh=? AND kssj=?", Kind::Select},

    {Gateway::WorkCopy, "delete from stgjb where km=? and bs=? and kh=?",
     "DELETE FROM stgjb WHERE km=? AND bs=? AND kh=?", Kind::Change},
    {Gateway::WorkCopy, "insert into stgjb (rq,da,bs,km,xlh,kh) values (?,?,?,?,?,?)",
     "INSERT INTO stgjb (rq,da,bs,km,xlh,kh) VALUES (?,?,?,?,?,?)", Kind::Change},
    {Gateway::WorkCopy, "delete from xjjhb where km=? and bs=? and kh=?",
     "DELETE FROM xjjhb WHERE km=? AND bs=? AND kh=?", Kind::Change},
    {Gateway::WorkCopy,
     "insert into xjjhb (bs,xj,jh,cc,dc,km,biaoji,fl,bj,ksda,xlh,kh) "
     "values (?,?,?,?,?,?,?,?,?,?,?,?)",
     "INSERT INTO xjjhb (bs,xj,jh,cc,dc,km,biaoji,fl,bj,ksda,xlh,kh) "
     "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
     Kind::Change},
    {Gateway::WorkCopy, "select count(*) from stgjb where kh=?",
     "SELECT count(*) FROM stgjb WHERE kh=?", Kind::Select},
    {Gateway::WorkCopy, "select * from stgjb where kh=?",
     "SELECT * FROM stgjb WHERE kh=? ORDER BY id", Kind::Select},
    {Gateway::WorkCopy, "select count(*) from xjjhb where kh=?",
     "SELECT count(*) FROM xjjhb WHERE kh=?", Kind::Select},
    {Gateway::WorkCopy, "select bs,xj,jh,cc,dc,km,biaoji,fl,bj,ksda,xlh,kh from xjjhb where kh=?",
     "SELECT bs,xj,jh,cc,dc,km,biaoji,fl,bj,ksda,xlh,kh FROM xjjhb WHERE kh=? ORDER BY rowid",
     Kind::Select},
};

// Puts each listed statement through MakeTemplate too, so both sides of the comparison have the
// same form. A statement listed for one gateway is not found for the other. The result points into
// kAllowed and stays valid for the whole run; nullptr means not allowed.
const Allowed* FindAllowed(Gateway gateway, const std::string& templateText) {
    for (const Allowed& a : kAllowed) {
        if (a.gateway != gateway) continue;
        auto t = MakeTemplate(a.statement);
        if (t && t->text == templateText) return &a;
    }
    return nullptr;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// In this namespace the function hides the type tavlen::Error, so Result errors below are written
// with their namespace.
std::string Error(const std::string& message) {
    return "error:" + message;
}

// Rows must already be joined into one string each. With no names and the single row X the text is
// "success|vbcrlf||vbcrlf||vbcrlf|X|vbcrlf|".
std::string Success(const std::vector<std::string>& fieldNames,
                    const std::vector<std::string>& rows) {
    std::string out = "success|vbcrlf||vbcrlf|" + Join(fieldNames, ",") + "|vbcrlf|";
    for (const std::string& row : rows) out += row + "|vbcrlf|";
    return out;
}

// A piece of the request, percent-decoded and converted from GBK.
Result<std::string> DecodePiece(std::string_view piece) {
    // Decoding comes after the split, so a "%7C%24%7C" inside a piece becomes the text "|$|"
    // without acting as a separator.
    auto bytes = platform::net::PercentDecode(piece);
    if (!bytes) return tavlen::Error{"bad percent sequence"};
    return platform::text::GbkToUtf8(*bytes);
}

}  // namespace

Result<GatewayRequest> ParseGatewayQuery(std::string_view raw) {
    constexpr std::string_view kQuery = "|$|Query|$|";
    constexpr std::string_view kSep = "|$|";
    const size_t q = raw.find(kQuery);
    if (q == std::string_view::npos) return tavlen::Error{"no statement"};
    const std::string_view head = raw.substr(0, q);
    std::string_view rest = raw.substr(q + kQuery.size());
    // The last three pieces are start, count and time; the statement is all before them.
    std::string_view tail[3];
    // Cutting from the right lets the SQL itself contain the separator. For "S|$|0|$|10|$|T" the
    // passes take "T", "10" and "0", and rest is left as "S".
    for (int i = 2; i >= 0; --i) {
        const size_t at = rest.rfind(kSep);
        if (at == std::string_view::npos) return tavlen::Error{"incomplete request"};
        tail[i] = rest.substr(at + kSep.size());
        rest = rest.substr(0, at);
    }
    // The first comma ends the file name; further commas belong to the password, so "a,b,c" gives
    // "a" and "b,c".
    const size_t comma = head.find(',');
    if (comma == std::string_view::npos) return tavlen::Error{"incomplete request"};
    GatewayRequest r;
    std::string_view pieces[] = {
        head.substr(0, comma), head.substr(comma + 1), rest, tail[0], tail[1], tail[2]};
    // Must list the fields in the same order as pieces above, since the loop pairs them by index.
    std::string* out[] = {&r.mdbFile, &r.password, &r.sql, &r.start, &r.recordsToFetch, &r.time};
    for (int i = 0; i < 6; ++i) {
        auto decoded = DecodePiece(pieces[i]);
        if (!decoded) return tavlen::Error{decoded.error()};
        *out[i] = std::move(*decoded);
    }
    return r;
}

std::string RunGateway(Gateway gateway, const GatewayRequest& request, StandinStore& store,
                       const StandinState& state, const common::EditionProfile& edition) {
    if (gateway == Gateway::WorkCopy &&
        (request.mdbFile != "win32xxb.asp" || request.password != edition.WorkServerPassword)) {
        return Error("the database cannot be opened");
    }
    auto t = MakeTemplate(request.sql);
    if (!t) return Error(t.error());
    // Every "?" must stand for a literal: a bare one would leave a parameter unbound or shift
    // the literals into other columns.
    if (std::count(t->text.begin(), t->text.end(), '?') != std::ssize(t->params)) {
        return Error("statement not allowed");
    }
    const Allowed* allowed = FindAllowed(gateway, t->text);
    if (!allowed) return Error("statement not allowed");

    if (allowed->kind == Kind::Clock) {
        return Success({}, {state.ClockText()});
    }
    // Declared before stmt, so the statement is destroyed before the handle that Locked()
    // returned.
    auto db = store.Locked();
    if (allowed->kind == Kind::Change) {
        auto r = db->Execute(allowed->sqlite, t->params);
        if (!r) return Error(r.error());
        return Success({}, {});
    }
    auto stmt = db->Prepare(allowed->sqlite);
    if (!stmt) return Error(stmt.error());
    stmt->BindAll(t->params);
    std::vector<std::string> names;
    for (int i = 0; i < stmt->ColumnCount(); ++i) names.push_back(stmt->ColumnName(i));
    std::vector<std::string> rows;
    while (stmt->Step()) {
        std::vector<std::string> values;
        for (int i = 0; i < stmt->ColumnCount(); ++i) values.push_back(stmt->Column(i).asText());
        rows.push_back(Join(values, "|$|"));
    }
    // Step() returns false both at the end of the rows and on a failure. Without this check a
    // query that broke off halfway would be reported as a success with some rows missing.
    if (!stmt->error().empty()) return Error(stmt->error());
    return Success(names, rows);
}

}  // namespace tavlen::standin

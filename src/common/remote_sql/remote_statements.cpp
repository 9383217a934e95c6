/*
 * Writes the gateway's SQL as text and turns the kept reply into typed results. An operation
 * builds one statement, runs it through the classSql it is given and, where it reads, takes the
 * answer from that same object, so the answer must be read before another statement goes through
 * it. Errors of ExecuteQuery are passed on with their text. Text values go through SqlText, and
 * the count statements share ReadCount.
 */
#include "common/remote_sql/remote_statements.h"

#include "common/util/numeric_value.h"

namespace tavlen::common::remote {
namespace {

// The number that a count statement returns in its count text.
Result<std::int64_t> ReadCount(classSql& sql, const std::string& statement) {
    if (Status s = sql.ExecuteQuery(statement); !s) return Error{s.error()};
    // A view into the text that sql keeps, not a copy: trimming moves only its ends, and it stays
    // valid because no other statement runs before the number is read.
    std::string_view text = sql.GetCount();
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const auto n = WholeNumberText(text, 0);
    if (!n) return Error{"the server's count cannot be read"};
    return *n;
}

// "" -> nullopt; a whole number -> its value; anything else -> false.
bool ParseOptionalInteger(const std::string& text, std::optional<std::int64_t>& out) {
    // Cleared first, so an empty text leaves no value behind from an earlier use of out.
    out.reset();
    if (text.empty()) return true;
    out = WholeNumberText(text);
    return out.has_value();
}

// Both deletes share this key, so they remove the rows of one question for one card and leave
// other cards' rows alone.
std::string WhereKmBsKh(const std::string& km, const std::string& bs, const std::string& card) {
    return " where km=" + SqlText(km) + " and bs=" + SqlText(bs) + " and kh=" + SqlText(card);
}

}  // namespace

std::string SqlText(std::string_view utf8) {
    std::string out = "'";
    // Walking bytes is enough: in UTF-8 the apostrophe's byte never occurs inside a longer
    // character. The text it's becomes 'it''s', and an empty text becomes ''.
    for (char c : utf8) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

std::string SqlInteger(std::int64_t value) {
    return std::to_string(value);
}

std::string SqlInteger(const std::optional<std::int64_t>& value) {
    return value ? SqlInteger(*value) : std::string("NULL");
}

// ---- Server database

std::string ServerDateStatement() {
    return "select getdate()";
}

Result<std::string> ReadServerDate(classSql& serverSql) {
    if (Status s = serverSql.ExecuteQuery(ServerDateStatement()); !s) return Error{s.error()};
    // The date is the reply's first row, which the parser also keeps as element 3, so GetCount
    // returns it without cutting a row.
    if (serverSql.GetCount().empty()) return Error{"the server sent no date"};
    return serverSql.GetCount();
}

LoginCheck CheckLogin(classSql& serverSql, const std::string& card,
                      const std::string& encodedPassword, const std::string& examFullName) {
    if (card.empty()) return {LoginCheckResult::Refused, ""};
    Status s = serverSql.ExecuteQuery("select 考试名称,登录密码,账号 from userb where 账号=" +
                                      SqlText(card));
    if (!s) {
        return {
            serverSql.Unanswered() ? LoginCheckResult::Unanswered : LoginCheckResult::RequestFailed,
            s.error()};
    }
    if (serverSql.RecordCount() == 0) {
        // A row that could not be cut into its fields is an unreadable reply, not "no row".
        if (serverSql.SkippedRowCount() > 0) {
            return {LoginCheckResult::ReplyUnreadable, "the account row cannot be read"};
        }
        return {LoginCheckResult::Refused, ""};
    }
    const std::vector<std::string> row = serverSql.GetrowFields(1);
    if (row.size() < 2) {
        return {LoginCheckResult::ReplyUnreadable, "the account row has too few fields"};
    }
    // The indexes follow the select list: 0 is 考试名称, 1 is 登录密码. Both must match byte for byte, so
    // a difference in case or a trailing space refuses the login.
    if (row[0] == examFullName && row[1] == encodedPassword) {
        return {LoginCheckResult::Passed, ""};
    }
    return {LoginCheckResult::Refused, ""};
}

Status SetOfflineDate(classSql& serverSql, const std::string& card, const std::string& serverDate) {
    return serverSql.ExecuteQuery("update userb set 离线日期=" + SqlText(serverDate) +
                                  " where 账号=" + SqlText(card));
}

Status InsertStudyTime(classSql& serverSql, const StudyTimeRecord& r) {
    // The values follow the column list in order, after the constant for ID. The seconds are
    // formatted first and then quoted, so 90 is sent as '90'.
    return serverSql.ExecuteQuery(
        "insert into regusertime (ID,zcxlh,kssj,jssj,bcys,km,xxnr,xxkh) values ('5'," +
        SqlText(r.serial) + "," + SqlText(r.start) + "," + SqlText(r.end) + "," +
        SqlText(SqlInteger(r.seconds)) + "," + SqlText(r.subject) + "," + SqlText(r.content) + "," +
        SqlText(r.card) + ")");
}

Result<std::optional<AccountRow>> SelectAccount(classSql& serverSql, const std::string& card) {
    Status s = serverSql.ExecuteQuery("select 账号,注册日期,登录次数 from userb where 账号=" +
                                      SqlText(card));
    if (!s) return Error{s.error()};
    const std::vector<std::string> row = serverSql.GetrowFields(1);
    // With no row kept, GetrowFields(1) is empty and fails this test too, so the indexes below are
    // always in range.
    if (row.size() != 3) return std::optional<AccountRow>();
    return std::optional<AccountRow>(AccountRow{row[0], row[1], row[2]});
}

Result<std::int64_t> CountStudyTimeRecords(classSql& serverSql, const std::string& card) {
    return ReadCount(serverSql, "select count(*) from regusertime where xxkh=" + SqlText(card));
}

// kssj goes into the statement as the text given, so pass the same start text that InsertStudyTime
// was given for the period.
Result<std::int64_t> CountStudyTimeRecordsFrom(classSql& serverSql, const std::string& card,
                                               const std::string& kssj) {
    return ReadCount(serverSql, "select count(*) from regusertime where xxkh=" + SqlText(card) +
                                    " and kssj=" + SqlText(kssj));
}

// ---- Server work copy

Status DeleteServerTrack(classSql& serverWorkSql, const std::string& km, const std::string& bs,
                         const std::string& card) {
    return serverWorkSql.ExecuteQuery("delete from stgjb" + WhereKmBsKh(km, bs, card));
}

Status InsertServerTrack(classSql& serverWorkSql, const TrackRecord& r) {
    return serverWorkSql.ExecuteQuery("insert into stgjb (rq,da,bs,km,xlh,kh) values (" +
                                      SqlText(r.rq) + "," + SqlText(r.da) + "," + SqlText(r.bs) +
                                      "," + SqlText(r.km) + "," + SqlText(r.xlh) + "," +
                                      SqlText(r.kh) + ")");
}

Status DeleteServerAttributes(classSql& serverWorkSql, const std::string& km, const std::string& bs,
                              const std::string& card) {
    return serverWorkSql.ExecuteQuery("delete from xjjhb" + WhereKmBsKh(km, bs, card));
}

Status InsertServerAttributes(classSql& serverWorkSql, const AttributeRecord& r) {
    // value_or(0) picks the plain number overload of SqlInteger, so cc and dc go out as bare
    // digits and never as NULL.
    return serverWorkSql.ExecuteQuery(
        "insert into xjjhb (bs,xj,jh,cc,dc,km,biaoji,fl,bj,ksda,xlh,kh) values (" + SqlText(r.bs) +
        "," + SqlText(r.xj) + "," + SqlText(r.jh) + "," + SqlInteger(r.cc.value_or(0)) + "," +
        SqlInteger(r.dc.value_or(0)) + "," + SqlText(r.km) + "," + SqlText(r.biaoji) + "," +
        SqlText(r.fl) + "," + SqlText(r.bj) + "," + SqlText(r.ksda) + "," + SqlText(r.xlh) + "," +
        SqlText(r.kh) + ")");
}

Result<std::int64_t> CountServerTrack(classSql& serverWorkSql, const std::string& card) {
    return ReadCount(serverWorkSql, "select count(*) from stgjb where kh=" + SqlText(card));
}

Result<std::int64_t> CountServerAttributes(classSql& serverWorkSql, const std::string& card) {
    return ReadCount(serverWorkSql, "select count(*) from xjjhb where kh=" + SqlText(card));
}

Result<std::vector<TrackRecord>> SelectServerTrack(classSql& serverWorkSql,
                                                   const std::string& card) {
    Status s = serverWorkSql.ExecuteQuery("select * from stgjb where kh=" + SqlText(card));
    if (!s) return Error{s.error()};
    std::vector<TrackRecord> records;
    for (int n = 1; n <= serverWorkSql.RecordCount(); ++n) {
        const std::vector<std::string> c = serverWorkSql.GetrowFields(n);
        if (c.size() != 7) continue;  // column 2 is the server's own and is not read
        // Index 2 is passed over: c[3] fills bs, c[4] km, c[5] xlh and c[6] kh. With "select *", a
        // column moved on the server changes what these indexes mean.
        records.push_back(TrackRecord{c[0], c[1], c[3], c[4], c[5], c[6]});
    }
    return records;
}

Result<std::vector<AttributeRecord>> SelectServerAttributes(classSql& serverWorkSql,
                                                            const std::string& card) {
    Status s = serverWorkSql.ExecuteQuery(
        "select bs,xj,jh,cc,dc,km,biaoji,fl,bj,ksda,xlh,kh from xjjhb where kh=" + SqlText(card));
    if (!s) return Error{s.error()};
    std::vector<AttributeRecord> records;
    for (int n = 1; n <= serverWorkSql.RecordCount(); ++n) {
        const std::vector<std::string> c = serverWorkSql.GetrowFields(n);
        if (c.size() != 12) continue;
        // cc and dc start empty here and are filled from c[3] and c[4] below, where the text can
        // be refused.
        AttributeRecord r{c[0], c[1], c[2], {}, {}, c[5], c[6], c[7], c[8], c[9], c[10], c[11]};
        // An empty cc or dc is accepted as absent; a text that is no whole number drops the row,
        // while the rows after it are still read.
        if (!ParseOptionalInteger(c[3], r.cc) || !ParseOptionalInteger(c[4], r.dc)) continue;
        records.push_back(std::move(r));
    }
    return records;
}

}  // namespace tavlen::common::remote

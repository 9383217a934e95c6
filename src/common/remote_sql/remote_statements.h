#pragma once
// Every SQL statement the program sends to the server's gateways, as typed operations.
// Values reach the SQL text only as literals: texts in apostrophes with inner apostrophes
// doubled, numbers formatted from numbers. No other module writes remote SQL text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/remote_sql/class_sql.h"
#include "platform/result.h"

namespace tavlen::common::remote {

// 'text' with every apostrophe doubled.
std::string SqlText(std::string_view utf8);
// Decimal digits of the number.
std::string SqlInteger(std::int64_t value);
// NULL when absent.
std::string SqlInteger(const std::optional<std::int64_t>& value);

// ---- The server database (through ServerSql)

// "select getdate()", the statement that reads the server clock.
std::string ServerDateStatement();
// Runs it: the server clock text; an error when it cannot be read or is empty.
Result<std::string> ReadServerDate(classSql& serverSql);

enum class LoginCheckResult {
    Passed,          // the card's row names this exam and the password matches
    Refused,         // no row, another exam or another password
    RequestFailed,   // the request failed (reads as a refusal; see error)
    Unanswered,      // the server sent no reply at all (no connection, a timeout; see error)
    ReplyUnreadable  // the reply's row could not be read (see error)
};
struct LoginCheck {
    LoginCheckResult result = LoginCheckResult::Refused;
    std::string error;
    bool passed() const { return result == LoginCheckResult::Passed; }
};
// Selects 考试名称, 登录密码, 账号 of the card's userb row and compares the first two with
// examFullName and encodedPassword (exactly). An empty card is refused without a query.
LoginCheck CheckLogin(classSql& serverSql, const std::string& card,
                      const std::string& encodedPassword, const std::string& examFullName);

// Sets 离线日期 of the card's userb row.
Status SetOfflineDate(classSql& serverSql, const std::string& card, const std::string& serverDate);

// One closed study period: a row of regusertime (its ID is always "5").
struct StudyTimeRecord {
    std::string serial;        // zcxlh: "D" followed by the installation code
    std::string start;         // kssj: server clock text
    std::string end;           // jssj: server clock text
    std::int64_t seconds = 0;  // bcys
    std::string subject;       // km
    std::string content;       // xxnr: chapter or paper name
    std::string card;          // xxkh
};
Status InsertStudyTime(classSql& serverSql, const StudyTimeRecord& record);

// 账号, 注册日期, 登录次数 of the card's userb row, as the server writes them.
struct AccountRow {
    std::string card;
    std::string registeredAt;
    std::string loginCount;
};
// nullopt when the card has no row.
Result<std::optional<AccountRow>> SelectAccount(classSql& serverSql, const std::string& card);

// The number of the card's regusertime rows.
Result<std::int64_t> CountStudyTimeRecords(classSql& serverSql, const std::string& card);
// The number of the card's regusertime rows of the period that started at kssj.
Result<std::int64_t> CountStudyTimeRecordsFrom(classSql& serverSql, const std::string& card,
                                               const std::string& kssj);

// ---- The server's copy of the study records (through ServerWorkSql)

// A row of the server's stgjb (the answer track).
struct TrackRecord {
    std::string rq;   // date and time of the attempt
    std::string da;   // the answer
    std::string bs;   // question id
    std::string km;   // subject
    std::string xlh;  // installation serial
    std::string kh;   // card
};

// A row of the server's xjjhb (the study fields of a question); cc and dc are numbers.
struct AttributeRecord {
    std::string bs;
    std::string xj;
    std::string jh;
    std::optional<std::int64_t> cc;
    std::optional<std::int64_t> dc;
    std::string km;
    std::string biaoji;
    std::string fl;
    std::string bj;
    std::string ksda;
    std::string xlh;
    std::string kh;
};

Status DeleteServerTrack(classSql& serverWorkSql, const std::string& km, const std::string& bs,
                         const std::string& card);
Status InsertServerTrack(classSql& serverWorkSql, const TrackRecord& record);
Status DeleteServerAttributes(classSql& serverWorkSql, const std::string& km, const std::string& bs,
                              const std::string& card);
// A missing cc or dc is sent as 0.
Status InsertServerAttributes(classSql& serverWorkSql, const AttributeRecord& record);

Result<std::int64_t> CountServerTrack(classSql& serverWorkSql, const std::string& card);
Result<std::int64_t> CountServerAttributes(classSql& serverWorkSql, const std::string& card);

// The card's server rows in reply order. A row whose column count is not the table's (7 for
// the track read with "select *", 12 for the study fields) is left out, never shifted.
Result<std::vector<TrackRecord>> SelectServerTrack(classSql& serverWorkSql,
                                                   const std::string& card);
Result<std::vector<AttributeRecord>> SelectServerAttributes(classSql& serverWorkSql,
                                                            const std::string& card);

}  // namespace tavlen::common::remote

#include "online/refresh/question_refresh.h"

#include <optional>
#include <utility>
#include <vector>

#include "common/remote_sql/remote_statements.h"
#include "common/settings/request_check_rule.h"
#include "common/util/name_part.h"
#include "online/refresh/question_rewrite.h"
#include "papers/question_id.h"
#include "platform/text/utf16.h"

namespace tavlen::modpublic {
namespace {

using online::QueryPair;
using online::ServerTextReply;

// A stamp this long is no stamp (an error page, say): nothing is refreshed.
constexpr std::size_t kStampLimit = 31;

bool OverLong(const std::string& stamp) {
    return text::Utf8ToUtf16(stamp).size() >= kStampLimit;
}

// The stored stamp (输入日期) of a bank row; nullopt when there is no such row.
std::optional<std::string> StoredStamp(db::Database& bank, const std::string& sql,
                                       const db::Params& params) {
    auto rows = bank.Query(sql, params);
    if (!rows || rows->empty()) return std::nullopt;
    return rows->front()[0].asText();
}

// Marks a running call so that a call from inside it (a timer during a message box) is skipped.
class RunningFlag {
  public:
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }

  private:
    bool& flag_;
};

}  // namespace

QuestionRefresh::QuestionRefresh(const Parts& parts) : p_(parts), buster_(parts.ctx.clock) {}

bool QuestionRefresh::Verify(int n) {
    if (running_) return false;
    RunningFlag running(running_);
    papers::PapersContext& ctx = p_.ctx;
    // Without a server chosen at login there is nothing to compare with.
    const bool online = !p_.server.serverBaseUrl.empty();
    const std::string& paperKey = ctx.session.paperKey;
    auto sheet =
        ctx.work().Query("SELECT 标识 FROM 测试表 WHERE 卷号 = ? AND 题号 = ?", {paperKey, n});
    if (!sheet || sheet->empty()) return false;
    const auto id = papers::BankQuestionId(sheet->front()[0].asText());
    if (!id) return false;
    auto bank = ctx.bank().Query("SELECT 题型, 类别, 章节, 标签 FROM 题库表 WHERE 标识 = ?", {*id});
    if (!bank || bank->empty()) return false;
    const db::Row& row = bank->front();
    const std::string subject = row[0].asText();
    const std::string chapter = row[2].asText();
    // A tag that does not match: the row is shown as stored, never refreshed.
    if (!p_.codec.CheckTag(row[3].asText(), subject, chapter, row[1].asText(), *id)) return false;
    if (!online) return true;
    net::WaitNote note(p_.http.waiter(), kCheckingNote);
    if (GetNamePart(paperKey, 1, ctx.prompt) == kPredictedCategory) {
        (void)RefreshPredictedQuestion(*id, subject, chapter);
    } else {
        (void)RefreshQuestion(*id, subject);
    }
    return true;
}

Status QuestionRefresh::RefreshQuestion(std::int64_t id, const std::string& subject) {
    const std::vector<QueryPair> query{{"ksmc", p_.edition.ExamCategory},
                                       {"bs", std::to_string(id)},
                                       {"key", Key(id)},
                                       {"bm", p_.edition.BankTableName}};
    auto go = RefreshRow({"infoToWeb_zwb8rq.asp", "infoToWeb_zwb8c.asp", false}, query, id,
                         "SELECT 输入日期 FROM 题库表 WHERE 标识 = ? AND 题型 = ?", {id, subject});
    if (!go) return Error{go.error()};
    // A failed sub-question only ends the sub-question loop.
    if (*go) {
        if (Status s = RefreshSubQuestions(id, subject); !s) {
            p_.ctx.log.Write("sub-question refresh of " + std::to_string(id), s.error());
        }
    }
    return Status::Ok();
}

Status QuestionRefresh::RefreshSubQuestions(std::int64_t parentId, const std::string& subject) {
    auto subs = p_.ctx.bank().Query(
        "SELECT 标识, 输入日期 FROM tklrzb WHERE 父标识 = ? AND 题型 = ? ORDER BY 标识",
        {parentId, subject});
    if (!subs) return Error{subs.error()};
    for (const db::Row& sub : *subs) {
        const std::int64_t subId = sub[0].asInt();
        const std::vector<QueryPair> query{{"ksmc", p_.edition.ExamCategory},
                                           {"fbs", std::to_string(parentId)},
                                           {"zbs", std::to_string(subId)},
                                           {"key", Key(parentId)},
                                           {"bm", "tklrzb"}};
        auto stamp = Send("infoToWeb_zwb8ztrq.asp", query);
        if (!stamp) return Error{stamp.error()};
        const std::string& f0 = stamp->Field(0);
        if (OverLong(f0)) return Status::Ok();  // the remaining sub-questions stay as they are
        if (f0 == "error" || f0 == sub[1].asText()) continue;
        auto reply = Send("infoToWeb_zwb8zt.asp", query);
        if (!reply) return Error{reply.error()};
        auto content = online::ParseQuestionContent(*reply);
        if (!content) return Error{content.error()};
        // The tag is keyed by field 11: it must name the sub-question asked for.
        if (content->subId != std::to_string(subId)) {
            return Error{"content of sub-question " + content->subId + " for " +
                         std::to_string(subId)};
        }
        if (Status s =
                online::RewriteSubQuestion(p_.ctx.dbs, p_.edition, p_.codec, *content, subId);
            !s) {
            return s;
        }
    }
    return Status::Ok();
}

Status QuestionRefresh::RefreshPredictedQuestion(std::int64_t id, const std::string& subject,
                                                 const std::string& chapter) {
    const std::vector<QueryPair> query{
        {"ksmc", p_.edition.ExamCategory}, {"km", subject},  {"zj", chapter},
        {"bs", std::to_string(id)},        {"key", Key(id)}, {"bm", p_.edition.PredictedTableName}};
    auto go = RefreshRow({"ytUpdate2rq.asp", "ytUpdate2.asp", true}, query, id,
                         "SELECT 输入日期 FROM 题库表 WHERE 标识 = ? AND 题型 = ? AND 章节 = ?",
                         {id, subject, chapter});
    if (!go) return Error{go.error()};
    return Status::Ok();
}

Result<bool> QuestionRefresh::RefreshRow(const ScriptPair& scripts,
                                         const std::vector<QueryPair>& query, std::int64_t id,
                                         const std::string& storedSql, const db::Params& row) {
    auto stamp = Send(scripts.stamp, query);
    if (!stamp) {
        AskReconnect(stamp.error());
        return Error{stamp.error()};
    }
    const std::string& f0 = stamp->Field(0);
    if (OverLong(f0)) return false;
    const auto stored = StoredStamp(p_.ctx.bank(), storedSql, row);
    const bool newer = stored && f0 != "error" && f0 != *stored &&
                       (!scripts.predicted || stamp->Field(1) == kPredictedCategory);
    if (newer) {
        if (Status s = RewriteQuestion(scripts.content, query, id); !s) {
            AskReconnect(s.error());
            return Error{s.error()};
        }
    }
    return true;
}

std::string QuestionRefresh::Key(std::int64_t id) const {
    // An unreadable rule sends 0: the server then answers "error" and nothing is refreshed.
    const auto rule = RequestCheckRule::Parse(p_.edition.RequestCheckRule);
    return rule ? rule->ValueText(id) : "0";
}

Result<ServerTextReply> QuestionRefresh::Send(const std::string& script,
                                              std::vector<QueryPair> query) const {
    query.push_back({"rd", buster_.RandomText()});
    return online::ServerScriptRequest(script, std::move(query))
        .Send(p_.http, p_.server.serverBaseUrl);
}

Status QuestionRefresh::RewriteQuestion(const std::string& contentScript,
                                        const std::vector<QueryPair>& query, std::int64_t id) {
    auto reply = Send(contentScript, query);
    if (!reply) return Error{reply.error()};
    auto content = online::ParseQuestionContent(*reply);
    if (!content) return Error{content.error()};
    return online::RewriteBankQuestion(p_.ctx.dbs, p_.edition, p_.codec, *content, id,
                                       p_.ctx.session.paperKey);
}

void QuestionRefresh::AskReconnect(const std::string& detail) {
    papers::PapersContext& ctx = p_.ctx;
    ctx.log.Write("question refresh", detail);
    while (!p_.appControl.Ending()) {
        if (!ctx.prompt.YesNo(kReconnectQuestion, kReconnectTitle)) {
            p_.appControl.EndProgram();
            return;
        }
        // Each Yes waits on one login check, bounded by the request timeouts.
        if (remote::CheckLogin(ctx.serverSql, ctx.session.cardNumber, p_.server.encodedPassword,
                               p_.edition.ExamFullName)
                .passed()) {
            return;
        }
    }
}

}  // namespace tavlen::modpublic

/*
 * Checks one question of the open paper against the server while the caller waits, and rewrites
 * its bank row when the stamps differ. Verify finds the question through ReadTarget and picks the
 * predicted or ordinary route; both go through RefreshRow, which requests the stamp, compares it
 * and, if needed, has the content fetched and written. Ordinary questions then have their
 * sub-questions checked in a similar way. A failure of the question itself leads to AskReconnect,
 * which returns after a passed login or when the program is ending.
 */
#include "online/refresh/question_refresh.h"

#include <optional>
#include <utility>
#include <vector>

#include "common/remote_sql/remote_statements.h"
#include "common/settings/request_check_rule.h"
#include "common/util/name_part.h"
#include "common/util/running_flag.h"
#include "online/refresh/question_rewrite.h"
#include "online/refresh/stored_stamp.h"
#include "papers/question_id.h"
#include "platform/text/utf16.h"

namespace tavlen::online {
namespace {

using online::QueryPair;
using online::ServerTextReply;

using online::OverLongStamp;

}  // namespace

QuestionRefresh::QuestionRefresh(const Parts& parts) : p_(parts), buster_(parts.ctx.clock) {}

// False means that no check could be made: one is already under way, or the question has no usable
// bank row. True says nothing about the refresh itself, which may have failed.
bool QuestionRefresh::Verify(int n) {
    if (running_ || job_.Running()) return false;
    common::RunningFlag running(running_);
    const auto t = ReadTarget(n);
    if (!t) return false;
    // Without a server chosen at login there is nothing to compare with.
    if (p_.server.serverBaseUrl.empty()) return true;
    platform::net::WaitNote note(p_.http.waiter(), kCheckingNote);
    // Both results can be dropped: RefreshRow has by then logged a failure and asked about
    // reconnecting, and RefreshQuestion has logged one of its sub-questions.
    if (Predicted()) {
        (void)RefreshPredictedQuestion(t->id, t->subject, t->chapter);
    } else {
        (void)RefreshQuestion(t->id, t->subject);
    }
    return true;
}

// Goes from the question number on the sheet to the bank id, then from the id to the bank row. A
// failed query, a missing row and an unusable id all give nullopt, so callers cannot tell them
// apart.
std::optional<QuestionRefresh::Target> QuestionRefresh::ReadTarget(int n) const {
    papers::PapersContext& ctx = p_.ctx;
    auto sheet = ctx.work().Query("SELECT 标识 FROM 测试表 WHERE 卷号 = ? AND 题号 = ?",
                                  {ctx.session.paperKey, n});
    if (!sheet || sheet->empty()) return std::nullopt;
    const auto id = papers::BankQuestionId(sheet->front()[0].asText());
    if (!id) return std::nullopt;
    auto bank = ctx.bank().Query("SELECT 题型, 类别, 章节, 标签 FROM 题库表 WHERE 标识 = ?", {*id});
    if (!bank || bank->empty()) return std::nullopt;
    const platform::db::Row& row = bank->front();
    // Columns are taken by their place in the SELECT: 0 is the subject and 2 the chapter; 1, the
    // category, serves only the tag check below.
    Target t{*id, row[0].asText(), row[2].asText()};
    // A tag that does not match: the row is shown as stored, never refreshed.
    if (!p_.codec.CheckTag(row[3].asText(), t.subject, t.chapter, row[1].asText(), *id))
        return std::nullopt;
    return t;
}

// Decided by the open paper, not by the question, so all questions on one paper take the same
// route.
bool QuestionRefresh::Predicted() const {
    return common::GetNamePart(p_.ctx.session.paperKey, 1, p_.ctx.prompt) == kPredictedCategory;
}

// Holds no "rd"; Send adds it, which lets one list serve both the stamp and the content request.
std::vector<QueryPair> QuestionRefresh::QuestionQuery(std::int64_t id) const {
    return {{"ksmc", p_.edition.ExamCategory},
            {"bs", std::to_string(id)},
            {"key", Key(id)},
            {"bm", p_.edition.BankTableName}};
}

std::vector<QueryPair> QuestionRefresh::PredictedQuery(std::int64_t id, const std::string& subject,
                                                       const std::string& chapter) const {
    return {
        {"ksmc", p_.edition.ExamCategory}, {"km", subject},  {"zj", chapter},
        {"bs", std::to_string(id)},        {"key", Key(id)}, {"bm", p_.edition.PredictedTableName}};
}

// The key is made from the parent's id, not from the sub-question's.
std::vector<QueryPair> QuestionRefresh::SubQuery(std::int64_t parentId, std::int64_t subId) const {
    return {{"ksmc", p_.edition.ExamCategory},
            {"fbs", std::to_string(parentId)},
            {"zbs", std::to_string(subId)},
            {"key", Key(parentId)},
            {"bm", "tklrzb"}};
}

Status QuestionRefresh::RefreshQuestion(std::int64_t id, const std::string& subject) {
    const std::vector<QueryPair> query = QuestionQuery(id);
    // A false result, from an over-long stamp, skips the sub-questions below. An unchanged
    // question gives true, since its sub-questions may still have changed.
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

// Rewrites a changed sub-question before asking about the next, so those done before a failure
// stay done.
Status QuestionRefresh::RefreshSubQuestions(std::int64_t parentId, const std::string& subject) {
    auto subs = p_.ctx.bank().Query(
        "SELECT 标识, 输入日期 FROM tklrzb WHERE 父标识 = ? AND 题型 = ? ORDER BY 标识",
        {parentId, subject});
    if (!subs) return Error{subs.error()};
    for (const platform::db::Row& sub : *subs) {
        const std::int64_t subId = sub[0].asInt();
        const std::vector<QueryPair> query = SubQuery(parentId, subId);
        auto stamp = Send("infoToWeb_zwb8ztrq.asp", query);
        if (!stamp) return Error{stamp.error()};
        const std::string& f0 = stamp->Field(0);
        if (OverLongStamp(f0)) return Status::Ok();  // the remaining sub-questions stay as they are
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
    const std::vector<QueryPair> query = PredictedQuery(id, subject, chapter);
    auto go = RefreshRow({"ytUpdate2rq.asp", "ytUpdate2.asp", true}, query, id,
                         "SELECT 输入日期 FROM 题库表 WHERE 标识 = ? AND 题型 = ? AND 章节 = ?",
                         {id, subject, chapter});
    if (!go) return Error{go.error()};
    return Status::Ok();
}

// An error has already gone through AskReconnect, so callers must not ask again. False means the
// stamp was over-long; true means the check ran to its end, whether or not anything was rewritten.
Result<bool> QuestionRefresh::RefreshRow(const ScriptPair& scripts,
                                         const std::vector<QueryPair>& query, std::int64_t id,
                                         const std::string& storedSql,
                                         const platform::db::Params& row) {
    auto stamp = Send(scripts.stamp, query);
    if (!stamp) {
        AskReconnect(stamp.error());
        return Error{stamp.error()};
    }
    const std::string& f0 = stamp->Field(0);
    if (OverLongStamp(f0)) return false;
    // With no stored stamp nothing is rewritten, and the result is still true.
    const auto stored = StoredStamp(p_.ctx.bank(), storedSql, row);
    const bool newer = stored && f0 != "error" && f0 != *stored &&
                       (!scripts.predicted || stamp->Field(1) == kPredictedCategory);
    if (newer) {
        if (Status s = RewriteQuestion(scripts.content, query, id); !s) {
            // Reached for a failed content request, an unusable reply and a failed bank write
            // alike.
            AskReconnect(s.error());
            return Error{s.error()};
        }
    }
    return true;
}

std::string QuestionRefresh::Key(std::int64_t id) const {
    // An unreadable rule sends 0: the server then answers "error" and nothing is refreshed.
    const auto rule = common::RequestCheckRule::Parse(p_.edition.RequestCheckRule);
    return rule ? rule->ValueText(id) : "0";
}

// The query is taken by value: the "rd" added here stays out of the caller's list, so a second
// request with the same list carries one fresh value and not two.
Result<ServerTextReply> QuestionRefresh::Send(const std::string& script,
                                              std::vector<QueryPair> query) const {
    query.push_back({"rd", buster_.RandomText()});
    return online::ServerScriptRequest(script, std::move(query))
        .Send(p_.http, p_.server.serverBaseUrl);
}

// Starts the rewrite only after the reply has arrived and parsed, so a bad reply leaves the row as
// it was.
Status QuestionRefresh::RewriteQuestion(const std::string& contentScript,
                                        const std::vector<QueryPair>& query, std::int64_t id) {
    auto reply = Send(contentScript, query);
    if (!reply) return Error{reply.error()};
    auto content = online::ParseQuestionContent(*reply);
    if (!content) return Error{content.error()};
    return online::RewriteBankQuestion(p_.ctx.dbs, p_.edition, p_.codec, *content, id,
                                       p_.ctx.session.paperKey);
}

// Holds the caller until a login check passes or the program is ending. The failed refresh is not
// repeated here.
void QuestionRefresh::AskReconnect(const std::string& detail) {
    papers::PapersContext& ctx = p_.ctx;
    ctx.log.Write("question refresh", detail);
    while (!p_.appControl.Ending()) {
        if (!ctx.prompt.YesNo(kReconnectQuestion, kReconnectTitle)) {
            // No closes the whole program, not just this check; a Yes whose login check fails
            // leads to the same question again.
            p_.appControl.EndProgram();
            return;
        }
        // Each Yes waits on one login check, bounded by the request timeouts.
        if (common::remote::CheckLogin(ctx.serverSql, ctx.session.cardNumber,
                                       p_.server.encodedPassword, p_.edition.ExamFullName)
                .passed()) {
            return;
        }
    }
}

}  // namespace tavlen::online

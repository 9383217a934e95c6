// The question check of a ticker: the requests of QuestionRefresh run off the window thread.
#include <utility>

#include "common/util/running_flag.h"
#include "online/refresh/question_refresh.h"
#include "online/refresh/stored_stamp.h"
#include "platform/net/waiter.h"

namespace tavlen::online {

// Does the database reading here, on the calling thread, and leaves the HTTP work to the job. The
// outcome waits in checking_ until PollBackgroundCheck applies it. A question that cannot be
// checked starts nothing, and a plan that fails is only logged.
void QuestionRefresh::StartBackgroundCheck(int n) {
    if (running_ || job_.Running()) return;
    const auto t = ReadTarget(n);
    if (!t || p_.server.serverBaseUrl.empty()) return;
    auto plan = Plan(*t);
    if (!plan) {
        p_.ctx.log.Write("question check of " + std::to_string(t->id), plan.error());
        return;
    }
    // The paper key is copied now, so Apply works with the paper the check began on even if the
    // session has moved to another since.
    checking_ = std::make_unique<Checking>(Checking{t->id, p_.ctx.session.paperKey, {}});
    // The job holds a bare pointer to what checking_ owns, which must therefore stay alive until
    // the job has finished; plan, options and address are its own copies.
    job_.Start([c = checking_.get(), plan = std::move(*plan), options = p_.http.options(),
                baseUrl = p_.server.serverBaseUrl](const std::atomic<bool>& stop) {
        platform::net::InlineWaiter here;  // already off the window thread
        platform::net::HttpOptions cancellable = options;
        cancellable.cancel = &stop;
        const platform::net::HttpClient http(here, cancellable);
        c->fetched = online::FetchQuestion(plan, http, baseUrl);
    });
}

// Returns true while the caller should poll again, false when no check is pending or its result
// has just been applied.
bool QuestionRefresh::PollBackgroundCheck() {
    if (!checking_) return false;
    // A tick while the requests are under way is skipped.
    if (!job_.Finished()) return true;
    // Emptied before Apply, which may stop at the reconnect question: a poll arriving meanwhile
    // finds no check and cannot apply the result twice.
    const std::unique_ptr<Checking> done = std::move(checking_);
    common::RunningFlag running(running_);
    Apply(done->fetched, done->id, done->paperKey);
    return false;
}

// Reads the stored stamps up front, so that FetchQuestion can compare without the bank. For a
// predicted question the sub-question list stays empty.
Result<online::QuestionFetchPlan> QuestionRefresh::Plan(const Target& t) {
    const bool predicted = Predicted();
    online::QuestionFetchPlan plan{predicted ? "ytUpdate2rq.asp" : "infoToWeb_zwb8rq.asp",
                                   predicted ? "ytUpdate2.asp" : "infoToWeb_zwb8c.asp",
                                   predicted,
                                   {},
                                   "infoToWeb_zwb8ztrq.asp",
                                   "infoToWeb_zwb8zt.asp",
                                   {}};
    // Each request carries its own cache-busting value.
    auto stamped = [this](std::vector<online::QueryPair> query, std::optional<std::string> stored) {
        online::StampedQuery q{query, query, std::move(stored)};
        q.stampQuery.push_back({"rd", buster_.RandomText()});
        q.contentQuery.push_back({"rd", buster_.RandomText()});
        return q;
    };
    if (predicted) {
        plan.question = stamped(
            PredictedQuery(t.id, t.subject, t.chapter),
            StoredStamp(p_.ctx.bank(),
                        "SELECT 输入日期 FROM 题库表 WHERE 标识 = ? AND 题型 = ? AND 章节 = ?",
                        {t.id, t.subject, t.chapter}));
        return plan;
    }
    plan.question = stamped(
        QuestionQuery(t.id),
        StoredStamp(p_.ctx.bank(), "SELECT 输入日期 FROM 题库表 WHERE 标识 = ? AND 题型 = ?",
                    {t.id, t.subject}));
    auto subs = p_.ctx.bank().Query(
        "SELECT 标识, 输入日期 FROM tklrzb WHERE 父标识 = ? AND 题型 = ? ORDER BY 标识",
        {t.id, t.subject});
    if (!subs) return Error{subs.error()};
    for (const platform::db::Row& sub : *subs) {
        const std::int64_t subId = sub[0].asInt();
        plan.subs.emplace_back(subId, stamped(SubQuery(t.id, subId), sub[1].asText()));
    }
    return plan;
}

// The question comes first: if its fetch or rewrite failed, the fetched sub-questions are dropped
// with it. An unchanged question counts as success and goes on to them.
void QuestionRefresh::Apply(const online::QuestionFetch& fetched, std::int64_t id,
                            const std::string& paperKey) {
    Status s = fetched.question;
    if (s && fetched.content) {
        s = online::RewriteBankQuestion(p_.ctx.dbs, p_.edition, p_.codec, *fetched.content, id,
                                        paperKey);
    }
    if (!s) {
        AskReconnect(s.error());
        return;
    }
    // Sub-questions fetched before a failure are still written: when the request for the second of
    // three fails, the first is rewritten and the failure logged afterwards.
    Status subs = fetched.subFailure;
    for (const auto& [subId, content] : fetched.subs) {
        if (Status w = online::RewriteSubQuestion(p_.ctx.dbs, p_.edition, p_.codec, content, subId);
            !w) {
            subs = w;
            break;
        }
    }
    // A failed sub-question only ends the sub-question loop.
    if (!subs) p_.ctx.log.Write("sub-question refresh of " + std::to_string(id), subs.error());
}

}  // namespace tavlen::online

/*
 * Runs the requests of a prepared plan: first the question's stamp, then its content if the stamp
 * differs, then the same pair for the sub-questions in turn. Nothing is written to a bank; changes
 * and failures are gathered in one QuestionFetch. A failure of the question ends the fetch, while
 * one of a sub-question keeps what was gathered before it.
 */
#include "online/refresh/question_fetch.h"

#include "platform/text/utf16.h"

namespace tavlen::online {
namespace {

constexpr std::size_t kStampLimit = 31;

Result<ServerTextReply> Send(const char* script, const std::vector<QueryPair>& query,
                             const platform::net::HttpClient& http, const std::string& baseUrl) {
    return ServerScriptRequest(script, query).Send(http, baseUrl);
}

// The content reply of a changed question, parsed.
Result<QuestionContent> Content(const char* script, const std::vector<QueryPair>& query,
                                const platform::net::HttpClient& http, const std::string& baseUrl) {
    auto reply = Send(script, query, http, baseUrl);
    if (!reply) return Error{reply.error()};
    return ParseQuestionContent(*reply);
}

}  // namespace

bool OverLongStamp(const std::string& stamp) {
    // Counts UTF-16 units, not bytes, so a common Chinese character counts as one rather than
    // three: 30 units still pass, 31 do not.
    return platform::text::Utf8ToUtf16(stamp).size() >= kStampLimit;
}

QuestionFetch FetchQuestion(const QuestionFetchPlan& plan, const platform::net::HttpClient& http,
                            const std::string& baseUrl) {
    QuestionFetch out;
    auto stamp = Send(plan.stampScript, plan.question.stampQuery, http, baseUrl);
    if (!stamp) {
        out.question = Error{stamp.error()};
        return out;
    }
    const std::string& f0 = stamp->Field(0);
    // Leaves the question at Ok with no content, and skips the sub-questions too.
    if (OverLongStamp(f0)) return out;
    const auto& stored = plan.question.stored;
    // The test is for difference, not for later time: an older stamp on the server also brings the
    // content.
    const bool newer = stored && f0 != "error" && f0 != *stored &&
                       (!plan.predicted || stamp->Field(1) == online::kPredictedCategory);
    if (newer) {
        auto content = Content(plan.contentScript, plan.question.contentQuery, http, baseUrl);
        if (!content) {
            out.question = Error{content.error()};
            return out;
        }
        out.content = std::move(*content);
    }
    // Reached also when the question is unchanged or its stamp is "error".
    for (const auto& [subId, sub] : plan.subs) {
        auto subStamp = Send(plan.subStampScript, sub.stampQuery, http, baseUrl);
        if (!subStamp) {
            out.subFailure = Error{subStamp.error()};
            break;
        }
        const std::string& s0 = subStamp->Field(0);
        if (OverLongStamp(s0)) break;  // the remaining sub-questions stay as they are
        // Unlike the question, a sub-question without a stored stamp counts as changed.
        if (s0 == "error" || (sub.stored && s0 == *sub.stored)) continue;
        auto content = Content(plan.subContentScript, sub.contentQuery, http, baseUrl);
        if (!content) {
            out.subFailure = Error{content.error()};
            break;
        }
        // The tag is keyed by field 11: it must name the sub-question asked for.
        if (content->subId != std::to_string(subId)) {
            out.subFailure = Error{"content of sub-question " + content->subId + " for " +
                                   std::to_string(subId)};
            break;
        }
        out.subs.emplace_back(subId, std::move(*content));
    }
    return out;
}

}  // namespace tavlen::online

#pragma once
// The server half of a question check, with no database: the stamp of a question (and of its
// sub-questions) compared with the stored ones, and the content of each that changed. It runs on
// any thread with the client it is given; the rewrite of what it brought stays with the caller.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/refresh/question_rewrite.h"
#include "online/server_script/server_script_request.h"
#include "platform/net/http_client.h"
#include "platform/result.h"

namespace tavlen::online {
// The category of predicted papers: part 1 of their paper key, field 1 of their stamp reply.
inline constexpr const char* kPredictedCategory = "押题试卷";

// A stamp this long is no stamp (an error page, say): nothing is refreshed.
bool OverLongStamp(const std::string& stamp);

// One stamp request and, when the stamp differs, its content request (each with its own "rd").
struct StampedQuery {
    std::vector<QueryPair> stampQuery;
    std::vector<QueryPair> contentQuery;
    std::optional<std::string> stored;  // 输入日期 of the row; none: no row, nothing rewritten
};

struct QuestionFetchPlan {
    const char* stampScript;
    const char* contentScript;
    bool predicted;  // the stamp reply's field 1 must name the predicted category
    StampedQuery question;
    // The sub-questions, in order, with their ids (never for a predicted question).
    const char* subStampScript;
    const char* subContentScript;
    std::vector<std::pair<std::int64_t, StampedQuery>> subs;
};

struct QuestionFetch {
    Status question = Status::Ok();          // a failed request or reply of the question
    std::optional<QuestionContent> content;  // the question changed
    std::vector<std::pair<std::int64_t, QuestionContent>> subs;  // the sub-questions that changed
    Status subFailure = Status::Ok();  // the first failure of the sub-questions, which ends them
};

QuestionFetch FetchQuestion(const QuestionFetchPlan& plan, const platform::net::HttpClient& http,
                            const std::string& baseUrl);

}  // namespace tavlen::online

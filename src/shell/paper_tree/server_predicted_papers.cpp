/*
 * Builds a request with named fields for each query about predicted chapters, sends it to the base
 * URL as it reads at that moment, and takes the answer from the reply's fields. The two queries
 * turn a failed request into an empty list or nullopt, while the download hands its failure on as
 * a Status. Only the download depends on the object and source set beforehand.
 */
#include "shell/paper_tree/server_predicted_papers.h"

#include <cmath>

#include "common/util/numeric_value.h"
#include "online/server_script/server_script_request.h"
#include "shell/base/not_available.h"

namespace tavlen::shell {

std::vector<std::string> ServerPredictedPapers::ListChapters(const std::string& category,
                                                             const std::string& subject) {
    online::ServerScriptRequest request(
        "ytsjlist.asp", {{"ksmc", edition_.ExamCategory}, {"lb", category}, {"km", subject}});
    auto reply = request.Send(http_, serverBaseUrl_);
    if (!reply.ok() || reply->IsError()) return {};
    return reply->fields();
}

std::optional<long long> ServerPredictedPapers::ServerCount(const std::string& category,
                                                            const std::string& subject,
                                                            const std::string& chapter) {
    // The apostrophes around the category are part of what the server expects.
    online::ServerScriptRequest request("yths.asp", {{"ksmc", "'" + edition_.ExamCategory + "'"},
                                                     {"lb", category},
                                                     {"km", subject},
                                                     {"bm", edition_.PredictedTableName},
                                                     {"zj", chapter}});
    auto reply = request.Send(http_, serverBaseUrl_);
    if (!reply.ok()) return std::nullopt;
    const double value = common::NumericValue(reply->Field(0));
    // Casting NaN, infinity or a number beyond long long is undefined, so those become nullopt
    // first. Up to 1e15 a double holds whole numbers exactly; a fraction is cut, 12.7 giving 12.
    if (!std::isfinite(value) || std::fabs(value) > 1e15) return std::nullopt;
    return static_cast<long long>(value);
}

Status ServerPredictedPapers::Download(const std::string& category, const std::string& subject,
                                       const std::string& chapter) {
    // Both are tested because calling an empty std::function throws.
    if (!download_ || !source_) return Error{kNotAvailableYet};
    return download_->Run(source_(), {category, subject, chapter});
}

}  // namespace tavlen::shell

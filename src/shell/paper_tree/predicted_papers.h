#pragma once
// The predicted papers that the server lists for a category and subject, as the paper tree
// needs them: the chapter list, the server's question count of one chapter and the download of
// a chapter into the bank.
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tavlen::shell {

class PredictedPapers {
  public:
    virtual ~PredictedPapers() = default;
    // The chapters listed for the category and subject; empty when the request fails or the
    // server lists none.
    virtual std::vector<std::string> ListChapters(const std::string& category,
                                                  const std::string& subject) = 0;
    // The server's question count of a chapter; nullopt when the request fails.
    virtual std::optional<long long> ServerCount(const std::string& category,
                                                 const std::string& subject,
                                                 const std::string& chapter) = 0;
    // Downloads the chapter into the bank; the message of a failure, for the user.
    virtual Status Download(const std::string& category, const std::string& subject,
                            const std::string& chapter) = 0;
};

}  // namespace tavlen::shell

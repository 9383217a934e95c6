#pragma once
// PredictedPapers over the server scripts ytsjlist.asp and yths.asp on ServerBaseUrl. The
// download into the bank belongs to the online services; until it is built it reports that it
// is not available.
#include <string>

#include "common/settings/edition_profile.h"
#include "platform/net/http_client.h"
#include "shell/paper_tree/predicted_papers.h"

namespace tavlen::shell {

class ServerPredictedPapers : public PredictedPapers {
  public:
    // serverBaseUrl ends in "/" and is read at each request (it is set by the login).
    ServerPredictedPapers(const net::HttpClient& http, const std::string& serverBaseUrl,
                          const EditionProfile& edition)
        : http_(http), serverBaseUrl_(serverBaseUrl), edition_(edition) {}

    std::vector<std::string> ListChapters(const std::string& category,
                                          const std::string& subject) override;
    std::optional<long long> ServerCount(const std::string& category, const std::string& subject,
                                         const std::string& chapter) override;
    Status Download(const std::string& category, const std::string& subject,
                    const std::string& chapter) override;

  private:
    const net::HttpClient& http_;
    const std::string& serverBaseUrl_;
    const EditionProfile& edition_;
};

}  // namespace tavlen::shell

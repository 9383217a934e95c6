#pragma once
// PredictedPapers over the server scripts ytsjlist.asp and yths.asp on ServerBaseUrl; the
// download into the bank is the online services' PredictedDownload, set by the main window that
// owns its progress bar. Until it is set the download reports that it is not available.
#include <functional>
#include <string>

#include "common/settings/edition_profile.h"
#include "online/predicted/predicted_download.h"
#include "platform/net/http_client.h"
#include "shell/paper_tree/predicted_papers.h"

namespace tavlen::shell {

class ServerPredictedPapers : public PredictedPapers {
  public:
    // serverBaseUrl ends in "/" and is read at each request (it is set by the login).
    ServerPredictedPapers(const platform::net::HttpClient& http, const std::string& serverBaseUrl,
                          const common::EditionProfile& edition)
        : http_(http), serverBaseUrl_(serverBaseUrl), edition_(edition) {}

    std::vector<std::string> ListChapters(const std::string& category,
                                          const std::string& subject) override;
    std::optional<long long> ServerCount(const std::string& category, const std::string& subject,
                                         const std::string& chapter) override;
    Status Download(const std::string& category, const std::string& subject,
                    const std::string& chapter) override;

    // The download and who asks for it (read at each download: the login sets the card).
    void SetDownload(online::PredictedDownload& download,
                     std::function<online::PredictedSource()> source) {
        download_ = &download;
        source_ = std::move(source);
    }
    void ClearDownload() {
        download_ = nullptr;
        source_ = {};
    }

  private:
    const platform::net::HttpClient& http_;
    const std::string& serverBaseUrl_;
    const common::EditionProfile& edition_;
    online::PredictedDownload* download_ = nullptr;
    std::function<online::PredictedSource()> source_;
};

}  // namespace tavlen::shell

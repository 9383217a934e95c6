#pragma once
// A request of a server script under "lmnet/": one GET whose query carries every argument.
// Each value is percent-encoded as GBK bytes, so no value can add or change a key.
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "online/server_script/server_text_reply.h"
#include "platform/net/http_client.h"
#include "platform/result.h"
#include "platform/ui/clock.h"

namespace tavlen::online {

struct QueryPair {
    std::string key;
    std::string value;  // UTF-8; encoded when the URL is built
};

class ServerScriptRequest {
  public:
    // script: the file name under "lmnet/", e.g. "login.asp"; pairs in the order sent.
    ServerScriptRequest(std::string script, std::vector<QueryPair> query)
        : script_(std::move(script)), query_(std::move(query)) {}

    // serverBaseUrl (ending in "/") + "lmnet/" + script + "?" + query ("?" only with a query).
    std::string Url(const std::string& serverBaseUrl) const;
    // The query part alone: key=value pairs joined by "&", values encoded.
    std::string Query() const;

    // Sends the GET and waits for the reply: its body converted from GBK, whatever the HTTP
    // status. An error when the request cannot be completed.
    Result<std::string> SendForText(const platform::net::HttpClient& http,
                                    const std::string& serverBaseUrl) const;
    // As SendForText, cut into fields.
    Result<ServerTextReply> Send(const platform::net::HttpClient& http,
                                 const std::string& serverBaseUrl) const;

    const std::string& script() const { return script_; }
    const std::vector<QueryPair>& query() const { return query_; }

  private:
    std::string script_;
    std::vector<QueryPair> query_;
};

// The reachability script: on the main server MainServerUrl (no trailing "/") +
// "/lmnet/netyz.asp", on the backup server BackupServerUrl (ending in "/") + "lmnet/netyz.asp".
std::string MainReachabilityUrl(const std::string& mainServerUrl);
std::string BackupReachabilityUrl(const std::string& backupServerUrl);

// The values that only make a URL unique: a fresh pseudo-random number in [0, 1) with up to 7
// significant digits ("rnd", "rd", "idd"), or the local date and time ("time").
class CacheBuster {
  public:
    explicit CacheBuster(const platform::ui::Clock& clock)
        : clock_(clock), rng_(std::random_device{}()) {}
    CacheBuster(const platform::ui::Clock& clock, std::uint64_t seed) : clock_(clock), rng_(seed) {}

    std::string RandomText();
    std::string TimeText() const;

  private:
    const platform::ui::Clock& clock_;
    std::mt19937_64 rng_;
};

}  // namespace tavlen::online

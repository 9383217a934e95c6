/*
 * Builds script URLs, sends them as GET requests and decodes the replies from GBK. Send relies on
 * SendForText, which takes its address from Url and Query, and a transport error is passed up with
 * its text unchanged. CacheBuster supplies values that keep URLs distinct.
 */
#include "online/server_script/server_script_request.h"

#include "common/util/date_time_text.h"
#include "platform/net/url_encoding.h"
#include "platform/text/gbk.h"

namespace tavlen::online {

std::string ServerScriptRequest::Query() const {
    std::string q;
    for (const auto& [key, value] : query_) {
        if (!q.empty()) q += '&';
        q += key;
        q += '=';
        // Only the value is encoded; the key goes out as it stands and must already be fit for a
        // URL.
        q += platform::net::PercentEncodeGbk(value);
    }
    return q;
}

std::string ServerScriptRequest::Url(const std::string& serverBaseUrl) const {
    std::string url = serverBaseUrl + "lmnet/" + script_;
    if (!query_.empty()) url += "?" + Query();
    return url;
}

Result<std::string> ServerScriptRequest::SendForText(const platform::net::HttpClient& http,
                                                     const std::string& serverBaseUrl) const {
    auto response = http.Get(Url(serverBaseUrl));
    if (!response) return Error{response.error()};
    return platform::text::GbkToUtf8(response->body);
}

Result<ServerTextReply> ServerScriptRequest::Send(const platform::net::HttpClient& http,
                                                  const std::string& serverBaseUrl) const {
    auto text = SendForText(http, serverBaseUrl);
    if (!text) return Error{text.error()};
    return ServerTextReply::FromText(*text);
}

std::string MainReachabilityUrl(const std::string& mainServerUrl) {
    return mainServerUrl + "/lmnet/netyz.asp";
}

std::string BackupReachabilityUrl(const std::string& backupServerUrl) {
    return backupServerUrl + "lmnet/netyz.asp";
}

std::string CacheBuster::RandomText() {
    // k / 10^7 for k in [0, 10^7): at most 7 significant digits, never 1.
    std::uniform_int_distribution<int> dist(0, 9'999'999);
    const int k = dist(rng_);
    // Zero has no digit to stop the trimming loop below, which would empty the string and then
    // call back() on it.
    if (k == 0) return "0";
    std::string digits = std::to_string(k);
    // Padding to seven digits keeps the place value: k = 1200 becomes "0001200", is trimmed to
    // "00012" and gives "0.00012".
    digits.insert(0, 7 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    return "0." + digits;
}

std::string CacheBuster::TimeText() const {
    return common::Format(clock_.Now());
}

}  // namespace tavlen::online

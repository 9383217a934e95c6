#pragma once
// An asynchronous request of the login's readiness check (a reachability request, a probe of
// the login script): sent beside the window, looked at by the readiness ticks. The app uses
// HttpReachabilityRequest; tests script the reply's arrival.
#include <optional>
#include <string>

#include "platform/net/http_client.h"
#include "platform/result.h"

namespace tavlen::shell {

class ReachabilityRequest {
  public:
    virtual ~ReachabilityRequest() = default;
    virtual void Start(const std::string& url) = 0;
    // The body (GBK bytes) once the request is complete, on this and every later call;
    // nullopt while it is under way or before Start. A failed request is an Error.
    virtual std::optional<Result<std::string>> Poll() = 0;
};

// The request may take until the login gives up (61 s): a server that answers after the
// general total timeout is still accepted.
inline constexpr int kReachabilityTimeoutMs = 61'000;

class HttpReachabilityRequest : public ReachabilityRequest {
  public:
    // With the reachability request's timeout, or with the given options.
    HttpReachabilityRequest();
    explicit HttpReachabilityRequest(const platform::net::HttpOptions& options) : get_(options) {}
    void Start(const std::string& url) override { get_.Start(url); }
    std::optional<Result<std::string>> Poll() override;

  private:
    platform::net::AsyncGet get_;
};

}  // namespace tavlen::shell

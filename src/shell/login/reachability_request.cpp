/*
 * Wraps an asynchronous GET so that the login's ticks can poll for its body or error without
 * waiting.
 */
#include "shell/login/reachability_request.h"

namespace tavlen::shell {
namespace {

platform::net::HttpOptions ReachabilityOptions() {
    platform::net::HttpOptions o;
    o.totalTimeout = std::chrono::milliseconds(kReachabilityTimeoutMs);
    o.maxBodyBytes = 64 * 1024;
    return o;
}

}  // namespace

HttpReachabilityRequest::HttpReachabilityRequest() : get_(ReachabilityOptions()) {}

// The outer optional tells pending from finished, the inner Result failure from success; only the
// body of the reply is passed on.
std::optional<Result<std::string>> HttpReachabilityRequest::Poll() {
    auto reply = get_.Poll();
    if (!reply) return std::nullopt;
    if (!*reply) return Result<std::string>(Error{reply->error()});
    return Result<std::string>((*reply)->body);
}

}  // namespace tavlen::shell

#pragma once
// HTTP GET over libcurl: a request that a click waits for (through a Waiter), and an
// asynchronous one that a timer polls. Only http and https URLs are sent; every request has a
// connect and a total timeout and a cap on the reply size. Nothing here logs a URL (they may
// carry passwords).
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/waiter.h"
#include "platform/result.h"

namespace tavlen::platform::net {

struct HttpResponse {
    int status = 0;    // the HTTP status code of the reply
    std::string body;  // the body bytes as received
};

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{15000};
    std::size_t maxBodyBytes = 16 * 1024 * 1024;
    // When set, a request under way ends soon after this turns true (work off the window
    // thread that is told to stop).
    const std::atomic<bool>* cancel = nullptr;
};

// True for a URL whose scheme is http or https (any letter case).
bool IsHttpUrl(const std::string& url);

class HttpClient {
  public:
    // Every Get waits through waiter, which must outlive the client.
    explicit HttpClient(Waiter& waiter, HttpOptions options = {});

    // Sends one GET and waits for the whole reply through the waiter. A failure (refused URL,
    // no connection, a timeout, a reply over the cap) is an Error; any HTTP status is a reply.
    Result<HttpResponse> Get(const std::string& url) const;

    void SetConnectTimeout(std::chrono::milliseconds t) { options_.connectTimeout = t; }
    void SetTotalTimeout(std::chrono::milliseconds t) { options_.totalTimeout = t; }
    void SetMaxBodyBytes(std::size_t n) { options_.maxBodyBytes = n; }
    const HttpOptions& options() const { return options_; }
    // The waiter every Get goes through.
    Waiter& waiter() const { return *waiter_; }

  private:
    Waiter* waiter_;
    HttpOptions options_;
};

// One GET that runs beside the caller; Poll() never blocks. A new Start() replaces (cancels)
// the request under way. Destroying the object cancels it.
class AsyncGet {
  public:
    enum class State { Idle, Pending, Done };

    explicit AsyncGet(HttpOptions options = {});
    ~AsyncGet();
    AsyncGet(const AsyncGet&) = delete;
    AsyncGet& operator=(const AsyncGet&) = delete;

    void Start(const std::string& url);
    // The reply once the request is complete (and on every later call), nullopt while it is
    // pending or before any Start().
    std::optional<Result<HttpResponse>> Poll();
    State state() const;
    // Cancels the request under way; the object becomes Idle.
    void Cancel();

  private:
    struct Job;
    HttpOptions options_;
    std::shared_ptr<Job> job_;
};

}  // namespace tavlen::platform::net

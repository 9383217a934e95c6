#pragma once
// A small HTTP/1.1 server for GET requests on one address, one thread per connection and
// one request per connection. Request lines of up to kMaxRequestHead bytes are accepted (the
// gateway statements travel in the URL and can be long).
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/result.h"

namespace tavlen::standin {

inline constexpr std::size_t kMaxRequestHead = 1024 * 1024;

struct HttpRequest {
    std::string method;
    std::string target;  // the raw request target: path and query, still percent-encoded
    std::string path() const;
    std::string query() const;  // after the first "?", "" when none
};

struct HttpReply {
    int status = 200;
    std::string contentType = "text/plain; charset=gbk";
    std::string body;
    bool drop = false;  // close the connection without any reply
};

using HttpHandler = std::function<HttpReply(const HttpRequest&)>;

class HttpListener {
  public:
    HttpListener() = default;
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds host:port (port 0 picks a free one) and listens; returns the port.
    Result<int> Bind(const std::string& host, int port);
    // Accepts connections until Stop(); each is served on its own thread.
    void Run(const HttpHandler& handler);
    void Stop();

  private:
    int fd_ = -1;
    std::atomic<bool> stopping_{false};
};

}  // namespace tavlen::standin

/*
 * Serves one GET request per connection over plain IPv4 sockets. Bind opens the listening socket,
 * Run accepts connections until Stop is called, and Serve handles each on a detached thread: it
 * reads the head, cuts out method and target, calls the handler and writes the reply. Bind has to
 * succeed before Run, and Stop may come from another thread, since it works through an atomic flag
 * and a shutdown of the listening socket.
 */
#include "http_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace tavlen::standin {
namespace {

const char* ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 414:
            return "URI Too Long";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// Closes the descriptor on each return path of Serve. It cannot be copied, because two owners
// would close the same descriptor number twice.
class Socket {
  public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// send may take only part of the data, so the loop goes on from the offset reached. MSG_NOSIGNAL
// turns a peer that has gone away into an error return; otherwise SIGPIPE would end the whole
// server.
bool SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

void WriteReply(int fd, const HttpReply& reply) {
    // Content-Length counts the bytes of the body as they are sent, so the body must already be in
    // its final encoding here.
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                       ReasonPhrase(reply.status) + "\r\nContent-Type: " + reply.contentType +
                       "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                       "\r\nConnection: close\r\nCache-Control: no-cache\r\n\r\n";
    if (SendAll(fd, head)) SendAll(fd, reply.body);
}

// Reads the request head (up to the blank line). False when the peer closed early or the
// head is larger than allowed (tooLarge).
bool ReadHead(int fd, std::string& head, bool& tooLarge) {
    char buf[8192];
    tooLarge = false;
    while (head.find("\r\n\r\n") == std::string::npos) {
        // The size is tested before each read, so a head of exactly 1048576 bytes still gets one
        // more read and can grow to 1056768.
        if (head.size() > kMaxRequestHead) {
            tooLarge = true;
            return false;
        }
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        head.append(buf, static_cast<size_t>(n));
    }
    return true;
}

void Serve(int fd, const HttpHandler& handler) {
    Socket socket(fd);
    std::string head;
    bool tooLarge = false;
    if (!ReadHead(fd, head, tooLarge)) {
        if (tooLarge) WriteReply(fd, HttpReply{414, "text/plain", "", false});
        return;
    }
    const std::string line = head.substr(0, head.find("\r\n"));
    // For "GET /a?b HTTP/1.1" sp1 is 3 and sp2 is 8, so the target is the 4 characters from
    // position 4, "/a?b". Without a first space sp2 is npos as well, and the line is answered with
    // 400.
    const size_t sp1 = line.find(' ');
    const size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp2 == std::string::npos || line.compare(sp2 + 1, 5, "HTTP/") != 0) {
        WriteReply(fd, HttpReply{400, "text/plain", "", false});
        return;
    }
    HttpRequest request{line.substr(0, sp1), line.substr(sp1 + 1, sp2 - sp1 - 1)};
    if (request.method != "GET") {
        WriteReply(fd, HttpReply{405, "text/plain", "", false});
        return;
    }
    HttpReply reply = handler(request);
    if (reply.drop) {
        shutdown(fd, SHUT_RDWR);
        return;
    }
    WriteReply(fd, reply);
    shutdown(fd, SHUT_WR);
}

}  // namespace

std::string HttpRequest::path() const {
    return target.substr(0, target.find('?'));
}

std::string HttpRequest::query() const {
    const size_t q = target.find('?');
    return q == std::string::npos ? std::string() : target.substr(q + 1);
}

HttpListener::~HttpListener() {
    if (fd_ >= 0) close(fd_);
}

Result<int> HttpListener::Bind(const std::string& host, int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return Error{std::string("socket: ") + std::strerror(errno)};
    int one = 1;
    // Lets a restarted server bind the port while old connections on it are still in TIME_WAIT.
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        return Error{"not an IPv4 address: " + host};
    }
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        return Error{"bind " + host + ":" + std::to_string(port) + ": " + std::strerror(errno)};
    }
    if (listen(fd_, 64) != 0) return Error{std::string("listen: ") + std::strerror(errno)};
    socklen_t len = sizeof addr;
    // With port 0 the kernel chooses the port at bind, so the number must be read back from the
    // socket.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    return static_cast<int>(ntohs(addr.sin_port));
}

void HttpListener::Run(const HttpHandler& handler) {
    while (!stopping_.load()) {
        int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (stopping_.load()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // e.g. out of files
            continue;
        }
        // The thread keeps a reference to handler, so handler and what it refers to must outlive
        // the connections still being served.
        std::thread([client, &handler] { Serve(client, handler); }).detach();
    }
}

void HttpListener::Stop() {
    // The flag is set before the shutdown, so that when accept4 wakes with an error Run already
    // sees it and leaves the loop. The descriptor itself is closed by the destructor.
    stopping_ = true;
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
}

}  // namespace tavlen::standin

/*
 * Runs each GET on a libcurl multi handle, so that a transfer under way can be ended early.
 * RunCancellable is the shared core: it builds the easy handle, drives it, and has Finish turn the
 * outcome into a reply or an Error. HttpClient::Get calls it inside the waiter's job and collects
 * the outcome from a local variable. AsyncGet calls it on a worker thread and leaves the outcome
 * in a Job that Poll reads. That Job owns the thread and the multi handle, so dropping it cancels,
 * joins and frees, in that order.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tavlen::platform::net {
namespace {

void EnsureCurlInitialised() {
    // The static's initialiser runs once even if several threads arrive together; the others wait
    // until it has returned.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

struct Transfer {
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The test comes before the append, so body never grows past cap, while a body of exactly cap
    // bytes passes. With cap 10 and 8 bytes held, a chunk of 2 is kept and one of 3 ends the
    // transfer.
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;  // ends the transfer
    }
    t->body.append(data, n);
    return n;
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

// A configured handle for one GET of url; the reply goes into transfer.
Easy MakeEasy(const std::string& url, const HttpOptions& options, Transfer& transfer,
              char* errorBuffer) {
    EnsureCurlInitialised();
    Easy easy(curl_easy_init());
    if (!easy) return easy;
    CURL* c = easy.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // Transfers may run on worker threads, where libcurl must not use signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsHttpUrl sees just the first address; this holds redirect targets to the same two schemes.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
    // libcurl keeps the plain pointers to transfer and errorBuffer, so both must outlive the
    // handle; the URL string it copies.
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    errorBuffer[0] = '\0';
    transfer.cap = options.maxBodyBytes;
    return easy;
}

// The outcome of a finished transfer. The message names no URL: URLs may carry passwords.
Result<HttpResponse> Finish(CURL* c, CURLcode code, Transfer& transfer, const char* errorBuffer) {
    // Checked first because WriteBody's refusal also reaches libcurl as a write error, whose text
    // would hide the real cause.
    if (transfer.overCap) return Error{"reply larger than the allowed size"};
    if (code != CURLE_OK) {
        std::string message = curl_easy_strerror(code);
        if (code == CURLE_OPERATION_TIMEDOUT) message = "request timed out";
        if (errorBuffer[0] != '\0' && code != CURLE_OPERATION_TIMEDOUT) {
            message += ": ";
            message += errorBuffer;
        }
        return Error{message};
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    return HttpResponse{static_cast<int>(status), std::move(transfer.body)};
}

// Runs a transfer on a multi handle until it ends or cancel is set; cancel can also be
// signalled by waking the multi handle.
Result<HttpResponse> RunCancellable(const std::string& url, const HttpOptions& options,
                                    const std::atomic<bool>& cancel, CURLM* multi) {
    Transfer transfer;
    char errorBuffer[CURL_ERROR_SIZE];
    Easy easy = MakeEasy(url, options, transfer, errorBuffer);
    if (!easy) return Error{"cannot start a request"};
    curl_multi_add_handle(multi, easy.get());
    int running = 1;
    CURLcode code = CURLE_OK;
    bool finished = false;
    // cancel is looked at before each round, and the poll ends after 200 ms at the latest, sooner
    // on socket activity or a wakeup. A transfer that has finished leaves through the break, so
    // its result is kept even if cancel turns true just then.
    while (!cancel.load()) {
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg == CURLMSG_DONE) {
                code = msg->data.result;
                finished = true;
            }
        }
        if (finished || running == 0) break;
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    // The easy handle has to leave the multi handle before either is cleaned up; Finish can still
    // read the response code from it.
    curl_multi_remove_handle(multi, easy.get());
    if (!finished) return Error{"request cancelled"};
    return Finish(easy.get(), code, transfer, errorBuffer);
}

}  // namespace

bool IsHttpUrl(const std::string& url) {
    auto startsWith = [&](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

HttpClient::HttpClient(Waiter& waiter, HttpOptions options) : waiter_(&waiter), options_(options) {
    EnsureCurlInitialised();
}

Result<HttpResponse> HttpClient::Get(const std::string& url) const {
    if (!IsHttpUrl(url)) return Error{"only http and https addresses are allowed"};
    // Stays empty if the waiter returns without having run the job, which the check after Wait
    // turns into an Error.
    std::optional<Result<HttpResponse>> result;
    const HttpOptions options = options_;
    waiter_->Wait([&result, &url, &options] {
        static const std::atomic<bool> never{false};
        struct MultiDeleter {
            void operator()(CURLM* m) const { curl_multi_cleanup(m); }
        };
        std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
        if (!multi) {
            result.emplace(Error{"cannot start a request"});
            return;
        }
        result.emplace(
            RunCancellable(url, options, options.cancel ? *options.cancel : never, multi.get()));
    });
    if (!result) return Error{"request not run"};
    return std::move(*result);
}

// ---- AsyncGet

struct AsyncGet::Job {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::optional<Result<HttpResponse>> result;
    CURLM* multi = nullptr;
    std::thread worker;

    // cancel is set before the wakeup so that the worker finds it true when its poll returns. The
    // join comes before the cleanup because the worker uses multi until it ends. A refused URL
    // leaves a Job with neither worker nor multi handle, hence the tests.
    ~Job() {
        cancel = true;
        if (multi) curl_multi_wakeup(multi);
        if (worker.joinable()) worker.join();
        if (multi) curl_multi_cleanup(multi);
    }
};

AsyncGet::AsyncGet(HttpOptions options) : options_(options) {
    EnsureCurlInitialised();
}

AsyncGet::~AsyncGet() = default;

void AsyncGet::Start(const std::string& url) {
    job_.reset();  // cancels and joins the request under way
    auto job = std::make_shared<Job>();
    if (!IsHttpUrl(url)) {
        job->result.emplace(Error{"only http and https addresses are allowed"});
        job->done = true;
        job_ = std::move(job);
        return;
    }
    job->multi = curl_multi_init();
    if (!job->multi) {
        job->result.emplace(Error{"cannot start a request"});
        job->done = true;
        job_ = std::move(job);
        return;
    }
    // The worker gets a plain pointer: a shared_ptr captured there would keep the Job alive, and
    // job_.reset() would no longer cancel the request.
    Job* j = job.get();
    const HttpOptions options = options_;
    j->worker = std::thread([j, url, options] {
        Result<HttpResponse> r = RunCancellable(url, options, j->cancel, j->multi);
        std::lock_guard lock(j->mutex);
        j->result.emplace(std::move(r));
        // Set once the result is in place, so a true done means that result holds a value.
        j->done = true;
    });
    job_ = std::move(job);
}

std::optional<Result<HttpResponse>> AsyncGet::Poll() {
    if (!job_ || !job_->done.load()) return std::nullopt;
    std::lock_guard lock(job_->mutex);
    return job_->result;
}

AsyncGet::State AsyncGet::state() const {
    if (!job_) return State::Idle;
    return job_->done.load() ? State::Done : State::Pending;
}

void AsyncGet::Cancel() {
    job_.reset();
}

}  // namespace tavlen::platform::net

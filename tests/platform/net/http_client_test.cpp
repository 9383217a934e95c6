#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/standin.h"

namespace tavlen::platform::net {
namespace {

using testing::StandinServer;

// GoogleTest builds a new fixture for each test, so a failure set on one server does not carry
// over into the next test.
class HttpClientTest : public ::testing::Test {
  protected:
    StandinServer server;
    std::string Url(const std::string& script) const { return server.scriptBaseUrl() + script; }
};

TEST_F(HttpClientTest, GetReturnsStatusAndBody) {
    InlineWaiter waiter;
    HttpClient http{waiter};
    auto r = http.Get(Url("lmnet/netyz.asp"));
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "tvnet-ready");
}

TEST_F(HttpClientTest, AnErrorStatusIsAReplyNotAFailure) {
    InlineWaiter waiter;
    HttpClient http{waiter};
    auto r = http.Get(Url("lmnet/no-such-script.asp"));
    ASSERT_TRUE(r.ok()) << r.error();
    // A caller that needs success has to look at the status as well as at ok().
    EXPECT_EQ(r->status, 404);
}

TEST(HttpClient, RefusesAnythingButHttpAndHttps) {
    InlineWaiter waiter;
    HttpClient http{waiter};
    // Besides foreign schemes the list has an address with no scheme at all, which is refused and
    // not completed to http.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "",
                            "127.0.0.1/x", "gopher://127.0.0.1/"}) {
        auto r = http.Get(url);
        EXPECT_FALSE(r.ok()) << url;
    }
    // Schemes are compared without regard to letter case.
    EXPECT_TRUE(IsHttpUrl("HTTP://example.org/"));
    EXPECT_TRUE(IsHttpUrl("https://example.org/"));
}

TEST_F(HttpClientTest, AClosedConnectionIsAFailure) {
    ASSERT_TRUE(server.SetFailure("lmnet/netyz.asp", StandinServer::Failure::Refuse).ok());
    InlineWaiter waiter;
    HttpClient http{waiter};
    EXPECT_FALSE(http.Get(Url("lmnet/netyz.asp")).ok());
}

TEST(HttpClient, NoListenerIsAFailure) {
    // Port 1 on loopback has no listener here.
    InlineWaiter waiter;
    HttpClient http{waiter};
    EXPECT_FALSE(http.Get("http://127.0.0.1:1/lmnet/netyz.asp").ok());
}

TEST_F(HttpClientTest, AStalledServerEndsInATimeout) {
    ASSERT_TRUE(server.SetFailure("lmnet/netyz.asp", StandinServer::Failure::Stall, 30).ok());
    InlineWaiter waiter;
    HttpClient http{waiter};
    // Far shorter than the stall, so the client's own limit ends the request.
    http.SetTotalTimeout(std::chrono::milliseconds(1000));
    auto r = http.Get(Url("lmnet/netyz.asp"));
    ASSERT_FALSE(r.ok());
    // The wording is checked because a dropped connection would also be a failure; only the text
    // shows that time ran out.
    EXPECT_NE(r.error().find("timed out"), std::string::npos) << r.error();
}

TEST_F(HttpClientTest, AReplyOverTheCapIsAFailure) {
    InlineWaiter waiter;
    HttpClient http{waiter};
    // The body "tvnet-ready" has 11 bytes, so a cap of 5 fails the request instead of returning a
    // shortened body. The cap is inclusive, as 11 then passes, and the same client stays usable
    // after the failure.
    http.SetMaxBodyBytes(5);
    EXPECT_FALSE(http.Get(Url("lmnet/netyz.asp")).ok());
    http.SetMaxBodyBytes(11);  // exactly the body's size
    EXPECT_TRUE(http.Get(Url("lmnet/netyz.asp")).ok());
}

// Polls until the request is done (bounded, so a fault fails instead of hanging).
std::optional<Result<HttpResponse>> PollUntilDone(AsyncGet& get) {
    // At most 500 rounds of 20 ms, about 10 seconds; an empty return means the request was still
    // not done.
    for (int i = 0; i < 500; ++i) {
        if (auto r = get.Poll()) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

TEST_F(HttpClientTest, AsyncGetCompletesAndKeepsItsReply) {
    AsyncGet get;
    EXPECT_EQ(get.state(), AsyncGet::State::Idle);
    // Polling before any Start is allowed and yields nothing.
    EXPECT_FALSE(get.Poll().has_value());
    get.Start(Url("lmnet/netyz.asp"));
    auto r = PollUntilDone(get);
    ASSERT_TRUE(r.has_value());
    ASSERT_TRUE(r->ok()) << r->error();
    EXPECT_EQ((*r)->body, "tvnet-ready");
    // A complete reply stays complete.
    EXPECT_EQ(get.state(), AsyncGet::State::Done);
    // Poll() does not use up the reply: a second call returns the same body, unlike
    // BackgroundJob::Finished(), which reports an end once.
    auto again = get.Poll();
    ASSERT_TRUE(again.has_value() && again->ok());
    EXPECT_EQ((*again)->body, "tvnet-ready");
}

TEST_F(HttpClientTest, AsyncGetStaysPendingWhileTheServerStallsAndCanBeReplaced) {
    ASSERT_TRUE(server.SetFailure("lmnet/netyz.asp", StandinServer::Failure::Stall, 30).ok());
    AsyncGet get;
    get.Start(Url("lmnet/netyz.asp"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(get.Poll().has_value());
    EXPECT_EQ(get.state(), AsyncGet::State::Pending);

    // A new Start replaces the stalled request at once.
    ASSERT_TRUE(server.ClearFailures().ok());
    // Asks for a different script with a different body, so a late answer to the stalled request
    // could not pass for this one.
    get.Start(Url("lmnet/login.asp?ID=tvprobe"));
    auto r = PollUntilDone(get);
    ASSERT_TRUE(r.has_value() && r->ok());
    EXPECT_EQ((*r)->body, "ok*#tvprobe-ok");
}

TEST_F(HttpClientTest, AsyncGetReportsFailuresAndTimeouts) {
    AsyncGet refused;
    // Start() returns no error, so even an address refused outright is reported through Poll(), as
    // a finished request whose result is not ok.
    refused.Start("file:///etc/passwd");
    auto r = PollUntilDone(refused);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->ok());

    ASSERT_TRUE(server.SetFailure("lmnet/netyz.asp", StandinServer::Failure::Stall, 30).ok());
    // The limits of 1000 ms lie well inside the 10 seconds PollUntilDone allows, so the request
    // ends by its own timeout and the outer optional is set.
    AsyncGet stalled(
        HttpOptions{std::chrono::milliseconds(1000), std::chrono::milliseconds(1000), 1024});
    stalled.Start(Url("lmnet/netyz.asp"));
    auto t = PollUntilDone(stalled);
    ASSERT_TRUE(t.has_value());
    EXPECT_FALSE(t->ok());
}

}  // namespace
}  // namespace tavlen::platform::net

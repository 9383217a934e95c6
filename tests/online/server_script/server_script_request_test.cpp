#include "online/server_script/server_script_request.h"

#include <gtest/gtest.h>

#include <set>

#include "common/util/date_time_text.h"
#include "platform/net/url_encoding.h"
#include "support/fake_ui.h"
#include "support/standin.h"

namespace tavlen::online {
namespace {

using testing::FakeClock;
using testing::StandinServer;

// The query's pairs, split and decoded as a server would.
std::vector<std::pair<std::string, std::string>> ParseQuery(const std::string& url) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string q = url.substr(url.find('?') + 1);
    size_t from = 0;
    // The bound is <= so that a trailing & still yields a last, empty pair: for "a=1&" from
    // reaches 4, equal to the size, and the stray pair then shows up in a size check.
    while (from <= q.size()) {
        size_t amp = q.find('&', from);
        if (amp == std::string::npos) amp = q.size();
        const std::string pair = q.substr(from, amp - from);
        const size_t eq = pair.find('=');
        pairs.emplace_back(pair.substr(0, eq),
                           platform::net::PercentDecode(pair.substr(eq + 1)).value_or("<bad>"));
        from = amp + 1;
    }
    return pairs;
}

TEST(ServerScriptRequest, ValuesCannotAddOrChangeKeys) {
    // The text is plain ASCII, which has the same bytes in GBK and UTF-8, so the decoded value can
    // be compared directly although requests travel as GBK.
    const std::string category = "A'B & C=D #1 %2 +3";
    ServerScriptRequest r("ksxx.asp", {{"ksmc", category}, {"id", "demo01"}, {"pwd", "a&b"}});
    const std::string url = r.Url("http://srv/");
    EXPECT_EQ(url.rfind("http://srv/lmnet/ksxx.asp?ksmc=", 0), 0u) << url;
    auto pairs = ParseQuery(url);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"ksmc", category}));
    EXPECT_EQ(pairs[1].first, "id");
    EXPECT_EQ(pairs[2], (std::pair<std::string, std::string>{"pwd", "a&b"}));
}

TEST(ServerScriptRequest, ValuesTravelAsGbkAndKeepTheirApostrophes) {
    ServerScriptRequest r("yths.asp", {{"ksmc", "'执业药师资格'"}, {"ID", "x y"}});
    // Six characters of two GBK bytes each give twelve escapes between the two %27, and a space
    // becomes %20, not a plus sign.
    EXPECT_EQ(r.Query(), "ksmc=%27%D6%B4%D2%B5%D2%A9%CA%A6%D7%CA%B8%F1%27&ID=x%20y");
}

TEST(ServerScriptRequest, AScriptWithoutKeysHasNoQuery) {
    EXPECT_EQ(ServerScriptRequest("netyz.asp", {}).Url("http://srv/"),
              "http://srv/lmnet/netyz.asp");
    EXPECT_EQ(MainReachabilityUrl("http://main:8080"), "http://main:8080/lmnet/netyz.asp");
    EXPECT_EQ(BackupReachabilityUrl("http://backup/"), "http://backup/lmnet/netyz.asp");
}

TEST(CacheBuster, RandomValuesLieInTheUnitIntervalAndDiffer) {
    FakeClock clock;
    CacheBuster buster(clock, 42);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string v = buster.RandomText();
        const double d = std::stod(v);
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
        size_t digits = 0;
        for (char c : v.substr(v.find('.') + 1)) digits += (c >= '0' && c <= '9');
        EXPECT_LE(digits, 7u) << v;
        seen.insert(v);
    }
    // At most nine of the 200 draws may repeat a text, since 191 distinct ones pass; demanding all
    // 200 would fail on a single chance collision.
    EXPECT_GT(seen.size(), 190u);
}

TEST(CacheBuster, TheTimeValueIsTheLocalClock) {
    FakeClock clock;
    CacheBuster buster(clock);
    const std::string first = buster.TimeText();
    EXPECT_EQ(first, common::Format(clock.now));
    EXPECT_EQ(buster.TimeText(), first);  // the same second gives the same text
    clock.Advance(1000);
    EXPECT_NE(buster.TimeText(), first);
}

TEST(ServerTextReply, CutsAtTheFieldSeparator) {
    // There is one more field than there are separators, so "a*#b*#" ends in an empty field and an
    // empty body still has one. Only a first field that is exactly "error" marks an error, which
    // is why "errors*#x" does not.
    struct Case {
        const char* body;
        std::vector<std::string> fields;
        bool error;
    } cases[] = {
        {"error", {"error"}, true},
        {"", {""}, false},
        {"abc", {"abc"}, false},
        {"a*#b*#", {"a", "b", ""}, false},
        {"error*#x", {"error", "x"}, true},
        {"errors*#x", {"errors", "x"}, false},
        {"*#", {"", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ServerTextReply r = ServerTextReply::FromText(c.body);
        EXPECT_EQ(r.fields(), c.fields);
        EXPECT_EQ(r.IsError(), c.error);
        EXPECT_EQ(r.Field(c.fields.size()), "");
    }
    // The body is GBK whatever the reply says.
    EXPECT_EQ(ServerTextReply::FromGbkBody("\xD6\xD0*#\xCE\xC4").fields(),
              (std::vector<std::string>{"中", "文"}));
}

// GoogleTest makes a new fixture object for each test, so each one starts with its own server,
// waiter and client. waiter must stay declared before http, because members are initialised in
// declaration order and http is built from it.
class ServerScriptServerTest : public ::testing::Test {
  protected:
    StandinServer server;
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
};

TEST_F(ServerScriptServerTest, ReadsAGbkReplyInFields) {
    ServerScriptRequest r("infotoweb_ksxxa.asp", {{"ksmc", "执业药师资格"}, {"rnd", "x"}});
    auto reply = r.Send(http, server.scriptBaseUrl());
    ASSERT_TRUE(reply.ok()) << reply.error();
    EXPECT_FALSE(reply->IsError());
    EXPECT_EQ(reply->Field(0), "2012-08-15");
    EXPECT_EQ(reply->Field(1), "考前冲刺押题试卷已更新");
}

TEST_F(ServerScriptServerTest, AValueWithSpecialCharactersReachesTheServerAsOneValue) {
    // The last character takes two bytes in GBK, so this value tests the charset conversion and
    // the escaping together; the inserted row is found only if the server gets exactly this text.
    const std::string category = "A'B & C=D #1 %2 +3 中";
    ASSERT_TRUE(
        server
            .Insert("notices",
                    {{"ksmc", category}, {"rq", "2030-01-01"}, {"title", "t"}, {"body", "b"}})
            .ok());
    auto reply = ServerScriptRequest("infotoweb_ksxxa.asp", {{"ksmc", category}, {"rnd", "1"}})
                     .Send(http, server.scriptBaseUrl());
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply->fields(), (std::vector<std::string>{"2030-01-01", "t"}));
}

TEST_F(ServerScriptServerTest, TheLoginProbe) {
    auto pass = ServerScriptRequest("login.asp", {{"ID", "tvprobe"}, {"time", "t"}})
                    .Send(http, server.scriptBaseUrl());
    ASSERT_TRUE(pass.ok());
    EXPECT_EQ(pass->Field(1), "tvprobe-ok");
    auto refused = ServerScriptRequest("login.asp", {{"ID", "someone"}, {"time", "t"}})
                       .Send(http, server.scriptBaseUrl());
    ASSERT_TRUE(refused.ok());
    EXPECT_TRUE(refused->IsError());
}

TEST_F(ServerScriptServerTest, FailureModes) {
    using F = StandinServer::Failure;
    const ServerScriptRequest r("infotoweb_ksxxa.asp", {{"ksmc", "执业药师资格"}, {"rnd", "x"}});
    const std::string script = "lmnet/infotoweb_ksxxa.asp";

    ASSERT_TRUE(server.SetFailure(script, F::Refuse).ok());
    EXPECT_FALSE(r.Send(http, server.scriptBaseUrl()).ok());

    // Only the stalled request gets the short timeout.
    ASSERT_TRUE(server.SetFailure(script, F::Stall, 30).ok());
    http.SetTotalTimeout(std::chrono::milliseconds(1000));
    EXPECT_FALSE(r.Send(http, server.scriptBaseUrl()).ok());
    http.SetTotalTimeout(platform::net::HttpOptions{}.totalTimeout);

    ASSERT_TRUE(server.SetFailure(script, F::Error).ok());
    auto error = r.Send(http, server.scriptBaseUrl());
    ASSERT_TRUE(error.ok());
    EXPECT_TRUE(error->IsError());

    ASSERT_TRUE(server.SetFailure(script, F::Malformed).ok());
    auto malformed = r.Send(http, server.scriptBaseUrl());
    ASSERT_TRUE(malformed.ok());
    EXPECT_FALSE(malformed->IsError());
    // A malformed body passes both ok() and IsError(), and only the field count of one gives it
    // away.
    EXPECT_EQ(malformed->size(), 1u);

    // An HTTP error status is not tested: the body is read like any reply.
    ASSERT_TRUE(server.SetFailure(script, F::HttpStatus, 500).ok());
    auto status = r.Send(http, server.scriptBaseUrl());
    ASSERT_TRUE(status.ok());
    EXPECT_EQ(status->Field(1), "考前冲刺押题试卷已更新");
}

}  // namespace
}  // namespace tavlen::online

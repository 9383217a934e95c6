/*
 * Checks that one reachability request, polled from the test's own thread, outlasts a server that
 * stalls for 17 seconds and then delivers its reply. The loop ends at the first result or after 40
 * seconds, so a request that never finishes fails the test instead of hanging it.
 */
#include "shell/login/reachability_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/settings/edition_profile.h"
#include "online/server_script/server_script_request.h"
#include "platform/text/gbk.h"
#include "support/standin.h"

namespace tavlen::shell {
namespace {

using testing::StandinServer;

// A main server that answers after the general 15-second limit of a request, but before the
// login gives up, still counts.
TEST(HttpReachabilityRequest, AcceptsAReplyThatTakesLongerThanTheGeneralTimeout) {
    StandinServer server;
    auto edition = common::InitEditionConstants(TAVLEN_SOURCE_DIR "/data");
    ASSERT_TRUE(edition.ok()) << edition.error();
    ASSERT_TRUE(server.SetFailure("lmnet/netyz.asp", StandinServer::Failure::Stall, 17).ok());

    HttpReachabilityRequest request;
    EXPECT_FALSE(request.Poll().has_value());
    const auto start = std::chrono::steady_clock::now();
    request.Start(online::MainReachabilityUrl(server.baseUrl()));
    std::optional<Result<std::string>> reply;
    while (!(reply = request.Poll()) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(40)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(reply.has_value());
    ASSERT_TRUE(reply->ok()) << reply->error();
    // An earlier reply would mean the 17-second stall had not taken effect and nothing was proved;
    // one second is left as tolerance.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(16));
    // The reply is GBK text, so it is converted before it is compared.
    EXPECT_EQ(platform::text::GbkToUtf8(reply->value()), edition->ReachabilityAnswer);
    // The reply stays complete.
    EXPECT_TRUE(request.Poll().has_value());
}

}  // namespace
}  // namespace tavlen::shell

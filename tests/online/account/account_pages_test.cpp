#include "online/account/account_pages.h"

#include <gtest/gtest.h>

#include "common/remote_sql/server_sql_setup.h"
#include "common/settings/edition_profile.h"
#include "support/browser/headless_browser.h"
#include "support/fake_ui.h"
#include "support/standin.h"

namespace tavlen::online {
namespace {

using testing::FakeClock;
using testing::FakePrompt;
using testing::StandinServer;

// Making this one script fail breaks both the account query and the study-time count.
constexpr const char* kGateway = "lmnet/tvsoftmdb/remotesql1.asp";

class AccountPagesTest : public ::testing::Test {
  protected:
    AccountPagesTest() : serverSql(http, clock), buster(clock, 3) {
        auto e = common::InitEditionConstants(TAVLEN_SOURCE_DIR "/data");
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed load is thrown.
        if (!e) throw std::runtime_error(e.error());
        edition = *e;
        // The address has to be replaced before ConfigureServerSql is given the edition.
        edition.MainServerUrl = server.baseUrl();
        common::remote::ConfigureServerSql(serverSql, edition);
        http.SetTotalTimeout(std::chrono::milliseconds(1500));
    }
    // The texts of the page's cells, in order.
    std::vector<std::string> Cells() {
        std::vector<std::string> texts;
        for (auto* node : webBrowser8.document().Elements()) {
            if (node->IsElement("td"))
                texts.push_back(platform::browser::HtmlDocument::Text(*node));
        }
        return texts;
    }

    // Members are built in this order: http needs waiter, serverSql needs http and clock, and
    // pages needs four of the members above it.
    StandinServer server;
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
    FakeClock clock;
    FakePrompt prompt;
    common::EditionProfile edition;
    common::classSql serverSql;
    CacheBuster buster;
    platform::browser::HeadlessBrowser webBrowser8;
    AccountPages pages{webBrowser8, serverSql, prompt, buster};
};

TEST_F(AccountPagesTest, TheAccountPageOfTheDemoCard) {
    pages.PushButton8_Click("demo01");
    // Caption and card number come first, then three headings, then their three values, so cell 5
    // is the registration date and cell 7 the login count.
    EXPECT_EQ(Cells(),
              (std::vector<std::string>{"学习卡号", "demo01", "注册日期", "使用日期", "登录次数",
                                        "2012-03-01 09:30:00", "2012-03-01 09:30:00", "12"}));
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(AccountPagesTest, TheServersEmptyDateLeavesItsColumnOut) {
    pages.PushButton8_Click("new01");
    // Heading and value go together, leaving six cells instead of eight, so the other values keep
    // their places under their headings.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"学习卡号", "new01", "使用日期", "登录次数",
                                                 "1900-01-01 00:00:00", "0"}));
}

TEST_F(AccountPagesTest, ServerValuesAreShownAsText) {
    ASSERT_TRUE(server
                    .Insert("userb", {{"账号", "x<b>"},
                                      {"登录密码", ""},
                                      {"考试名称", ""},
                                      {"注册日期", "2012/3/5 9:05:07"},
                                      {"登录次数", "<script>alert(1)</script>"}})
                    .ok());
    pages.PushButton8_Click("x<b>");
    // Text gives the parsed content, so these values match only if the page escaped them;
    // unescaped, the script would have become an element.
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[1], "x<b>");
    // The stored 2012/3/5 9:05:07 is rewritten with dashes and two-digit fields.
    EXPECT_EQ(cells[5], "2012-03-05 09:05:07");
    EXPECT_EQ(cells[7], "<script>alert(1)</script>");
    for (auto* node : webBrowser8.document().Elements()) EXPECT_FALSE(node->IsElement("script"));
}

TEST_F(AccountPagesTest, AFailedQueryStillWritesThePageWithEmptyValues) {
    using F = StandinServer::Failure;
    for (F failure : {F::Error, F::Malformed, F::Stall}) {
        SCOPED_TRACE(static_cast<int>(failure));
        ASSERT_TRUE(server.SetFailure(kGateway, failure, 3).ok());
        // The browser's count runs on through the loop, so each case compares with its own start.
        const int before = webBrowser8.pagesWritten();
        pages.PushButton8_Click("demo01");
        EXPECT_EQ(webBrowser8.pagesWritten(), before + 1);
        // Even the card number is blank, although the click passed it in, and the three headings
        // stay.
        EXPECT_EQ(Cells(), (std::vector<std::string>{"学习卡号", "", "注册日期", "使用日期",
                                                     "登录次数", "", "", ""}));
    }
}

TEST_F(AccountPagesTest, StudyTimePagesOpenOnlyForACardWithRecords) {
    pages.PushButton10_Click(server.scriptBaseUrl(), "demo01");
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{AccountPages::kNoStudyTime}));
    EXPECT_EQ(webBrowser8.url(), "about:blank");

    prompt.messages.clear();
    pages.PushButton10_Click(server.scriptBaseUrl(), "demo02");
    EXPECT_TRUE(prompt.messages.empty());
    // rfind with position 0 tests for a prefix, which leaves open any digits that follow idd=0.
    EXPECT_EQ(webBrowser8.url().rfind(
                  server.scriptBaseUrl() + "lmnet/usersjlist2.asp?xxkh=demo02&page=1&idd=0", 0),
              0u)
        << webBrowser8.url();
    pages.PushButton11_Click(server.scriptBaseUrl(), "demo02");
    EXPECT_EQ(webBrowser8.url().rfind(
                  server.scriptBaseUrl() + "lmnet/usersjtj2.asp?zcxlh=demo02&idd=0", 0),
              0u)
        << webBrowser8.url();
    // Unescaped, the & in the card number would end the parameter and begin another.
    EXPECT_EQ(StudyTimeTotalsUrl("http://s/", "a&b", "0.5"),
              "http://s/lmnet/usersjtj2.asp?zcxlh=a%26b&idd=0.5");
}

TEST_F(AccountPagesTest, AnUnreadableCountIsNotReportedAsNoRecords) {
    using F = StandinServer::Failure;
    for (F failure : {F::Error, F::Malformed, F::Stall}) {
        SCOPED_TRACE(static_cast<int>(failure));
        ASSERT_TRUE(server.SetFailure(kGateway, failure, 3).ok());
        prompt.messages.clear();
        pages.PushButton11_Click(server.scriptBaseUrl(), "demo02");
        // A failed count must not pass for a count of zero: the candidate gets one message, but a
        // different one, and no page opens.
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_NE(prompt.messages[0], AccountPages::kNoStudyTime);
        EXPECT_EQ(webBrowser8.url(), "about:blank");
    }
}

}  // namespace
}  // namespace tavlen::online

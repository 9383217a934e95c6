#include "common/remote_sql/class_sql.h"

#include <gtest/gtest.h>

#include "common/remote_sql/remote_statements.h"
#include "common/remote_sql/server_sql_setup.h"
#include "common/util/date_time_text.h"
#include "support/fake_ui.h"
#include "support/standin.h"

namespace tavlen {
namespace {

using testing::FakeClock;
using testing::StandinServer;
using Failure = StandinServer::Failure;

// Failures are registered under this path, relative to the server's base URL. It must stay the
// same as the script ConfigureServerSql selects, or an injected failure would miss the requests.
constexpr const char* kDatabaseGateway = "lmnet/tvsoftmdb/remotesql1.asp";

// The work password matters only to ConfigureServerWorkSql; the client set up by
// ConfigureServerSql is left without one.
common::EditionProfile EditionFor(const StandinServer& server) {
    common::EditionProfile e;
    e.MainServerUrl = server.baseUrl();
    e.WorkServerPassword = "qzmvtrk";
    return e;
}

// Nothing is sent here. The clock is fixed so that the time at the end of the URL can be
// predicted, and the expected time goes through the same Format call, so the test doesn't depend
// on how that instant is rendered.
TEST(ClassSql, TheClockRequestIsTheExactWireForm) {
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
    FakeClock clock;
    clock.now = std::chrono::system_clock::from_time_t(0);
    common::classSql sql(http, clock);
    common::EditionProfile e;
    e.MainServerUrl = "http://main.example";
    common::remote::ConfigureServerSql(sql, e);
    const std::string time = common::Format(clock.now);
    std::string encodedTime = time;
    // Position 10 is the blank between date and time, as in "2024-05-01 10:00:00". The loop below
    // ends because "%3A" contains no colon to find again.
    encodedTime.replace(10, 1, "%20");
    for (size_t at; (at = encodedTime.find(':')) != std::string::npos;) {
        encodedTime.replace(at, 1, "%3A");
    }
    EXPECT_EQ(sql.BuildRequestUrl("select getdate()"),
              "http://main.example/lmnet/tvsoftmdb/remotesql1.asp?,|$|Query|$|"
              "select%20getdate%28%29|$|0|$|0|$|" +
                  encodedTime);
}

// The backup address and the local database password get values of their own, so that picking the
// wrong setting shows up as a mismatch.
TEST(ClassSql, GatewaySetupPointsBothClientsAtTheMainServer) {
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
    FakeClock clock;
    common::classSql serverSql(http, clock), workSql(http, clock);
    common::EditionProfile e;
    e.MainServerUrl = "http://main.example";
    e.BackupServerUrl = "http://backup.example/";
    e.WorkDatabasePassword = "localkey";
    e.WorkServerPassword = "serverpw";
    common::remote::ConfigureServerSql(serverSql, e);
    common::remote::ConfigureServerWorkSql(workSql, e);
    EXPECT_EQ(serverSql.ScriptUrl(), "http://main.example/lmnet/tvsoftmdb/remotesql1.asp");
    EXPECT_EQ(serverSql.MdbFile(), "");
    EXPECT_EQ(serverSql.DbPassWord(), "");
    EXPECT_EQ(workSql.ScriptUrl(), "http://main.example/lmnet/tvsoftmdb/remotemdb1.asp");
    EXPECT_EQ(workSql.MdbFile(), "win32xxb.asp");
    EXPECT_EQ(workSql.DbPassWord(), "serverpw");  // its own setting, not the local key
    EXPECT_EQ(workSql.RecordsTofetch(), 0);
}

class ClassSqlServerTest : public ::testing::Test {
  protected:
    ClassSqlServerTest() : sql(http, clock) {
        common::remote::ConfigureServerSql(sql, EditionFor(server));
    }

    // A short timeout only for the request that meets a stall; the others keep the usual one,
    // so that a slow machine does not fail them.
    void ShortTimeoutFor(Failure failure) {
        http.SetTotalTimeout(failure == Failure::Stall ? std::chrono::milliseconds(1000)
                                                       : platform::net::HttpOptions{}.totalTimeout);
    }

    // A successful query, so that every failure test also proves nothing stale is kept.
    void QuerySomething() {
        ASSERT_TRUE(
            sql.ExecuteQuery("select 账号,注册日期,登录次数 from userb where 账号='demo02'"));
        ASSERT_EQ(sql.RecordCount(), 1);
    }

    // The field names are checked too, because a successful query without rows still has them;
    // only their absence shows that the earlier reply is gone.
    void ExpectEmpty() {
        EXPECT_EQ(sql.RecordCount(), 0);
        EXPECT_EQ(sql.GetCount(), "");
        EXPECT_EQ(sql.Getrow(1), "");
        EXPECT_TRUE(sql.FieldNames().empty());
    }

    // Members are built in this order: http needs waiter, and sql needs http and clock. The server
    // also has to exist before the constructor body asks for its address.
    StandinServer server;
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
    FakeClock clock;
    common::classSql sql;
};

// Rows are numbered from 1. With one row, both 0 and 2 are out of range and give an empty text or
// an empty list instead of an error.
TEST_F(ClassSqlServerTest, ReadsFieldsRowsAndCount) {
    ASSERT_TRUE(sql.ExecuteQuery("select 账号,注册日期,登录次数 from userb where 账号='demo02'"));
    EXPECT_EQ(sql.FieldNames(), (std::vector<std::string>{"账号", "注册日期", "登录次数"}));
    EXPECT_EQ(sql.RecordCount(), 1);
    EXPECT_EQ(sql.Getrow(1), "demo02|$|2012-02-11 08:00:00|$|37");
    // The count text is the first element after the field names, taken unsplit, so for an ordinary
    // query it is the whole first row.
    EXPECT_EQ(sql.GetCount(), sql.Getrow(1));
    EXPECT_EQ(sql.GetrowFields(1),
              (std::vector<std::string>{"demo02", "2012-02-11 08:00:00", "37"}));
    EXPECT_EQ(sql.Getrow(0), "");
    EXPECT_EQ(sql.Getrow(2), "");
    EXPECT_TRUE(sql.GetrowFields(2).empty());
    EXPECT_EQ(sql.GetHttpError(), "");
}

TEST_F(ClassSqlServerTest, ACountComesBackAsTheCountText) {
    ASSERT_TRUE(sql.ExecuteQuery("select count(*) from regusertime where xxkh='demo02'"));
    EXPECT_EQ(sql.GetCount(), "2");
}

// A query that finds nothing still succeeds: the three field names arrive, and only the rows and
// the count text are empty.
TEST_F(ClassSqlServerTest, NoRowGivesFieldsButNoCount) {
    ASSERT_TRUE(sql.ExecuteQuery("select 账号,注册日期,登录次数 from userb where 账号='nobody'"));
    EXPECT_EQ(sql.FieldNames().size(), 3u);
    EXPECT_EQ(sql.RecordCount(), 0);
    EXPECT_EQ(sql.GetCount(), "");
}

TEST_F(ClassSqlServerTest, ServerDateReadsTheServerClock) {
    ASSERT_TRUE(server.SetClock("2024-05-01 10:00:00").ok());
    EXPECT_EQ(common::remote::ReadServerDate(sql).value_or(""), "2024-05-01 10:00:00");
    EXPECT_TRUE(sql.FieldNames().empty());  // the clock column has no name
    // The second read must not fall back on the time of the first one; value_or turns the failed
    // read into an empty text.
    ASSERT_TRUE(server.SetFailure(kDatabaseGateway, Failure::Error).ok());
    EXPECT_EQ(common::remote::ReadServerDate(sql).value_or(""), "");
}

TEST_F(ClassSqlServerTest, EveryFailureLeavesTheClientEmptyWithAReadableStatus) {
    struct Case {
        const char* name;
        Failure failure;
        // Passed on to SetFailure; for HttpStatus it is the status code the gateway answers with.
        int value;
        const char* httpError;  // GetHttpError afterwards ("" = none expected, "*" = any)
    } cases[] = {
        {"connection closed", Failure::Refuse, 0, "*"},
        {"stalled past the timeout", Failure::Stall, 30, "*"},
        {"error status", Failure::Error, 0, ""},
        {"malformed reply", Failure::Malformed, 0, ""},
        {"HTTP 404", Failure::HttpStatus, 404, "服务器 : 没有在服务器上找到脚本文件."},
        {"HTTP 403", Failure::HttpStatus, 403, "服务器 : 不能打开脚本文件访问失败."},
        {"HTTP 401", Failure::HttpStatus, 401, "服务器 :无法打开脚本文件获得授权访问."},
        {"HTTP 408", Failure::HttpStatus, 408, "服务器 :请求超时."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failure of the previous case is still active here and would break the good query
        // that comes next.
        ASSERT_TRUE(server.ClearFailures().ok());
        ASSERT_NO_FATAL_FAILURE(QuerySomething());
        ASSERT_TRUE(server.SetFailure(kDatabaseGateway, c.failure, c.value).ok());
        ShortTimeoutFor(c.failure);
        Status s = sql.ExecuteQuery("select 账号,注册日期,登录次数 from userb where 账号='demo02'");
        ShortTimeoutFor(Failure::None);
        EXPECT_FALSE(s.ok());
        EXPECT_FALSE(s.error().empty());
        ExpectEmpty();
        if (std::string(c.httpError) == "*") {
            // Looking for the text backwards from position 0 can only match at the very start, so
            // this is a prefix test; whatever follows the fixed wording is left open.
            EXPECT_EQ(sql.GetHttpError().rfind("服务器出错或连接失败.", 0), 0u)
                << sql.GetHttpError();
        } else {
            // An error status or a malformed reply arrives over a working connection, so the query
            // fails while the HTTP error stays empty.
            EXPECT_EQ(sql.GetHttpError(), c.httpError);
        }
    }
}

// The password travels inside the request URL, so an error text that quoted the URL would show it.
// Both texts a caller can display are searched for the password, the script name and the request
// keyword.
TEST_F(ClassSqlServerTest, NoFailureShowsTheRequestOrItsPassword) {
    constexpr const char* kWorkGateway = "lmnet/tvsoftmdb/remotemdb1.asp";
    common::classSql work(http, clock);
    common::remote::ConfigureServerWorkSql(work, EditionFor(server));
    const std::string password = work.DbPassWord();
    // An empty text is found at position 0 of every string, so the searches below would say
    // nothing about a real password.
    ASSERT_FALSE(password.empty());
    auto expectNothingShown = [&](const Status& s) {
        ASSERT_FALSE(s.ok());
        for (const std::string& text : {s.error(), work.GetHttpError()}) {
            EXPECT_EQ(text.find(password), std::string::npos) << text;
            EXPECT_EQ(text.find("remotemdb1"), std::string::npos) << text;
            EXPECT_EQ(text.find("Query"), std::string::npos) << text;
        }
    };
    const std::string statement = "select count(*) from stgjb where kh='demo01'";
    for (Failure f : {Failure::Refuse, Failure::Stall, Failure::Error, Failure::Malformed}) {
        SCOPED_TRACE(static_cast<int>(f));
        ASSERT_TRUE(server.SetFailure(kWorkGateway, f, f == Failure::Stall ? 30 : 0).ok());
        ShortTimeoutFor(f);
        expectNothingShown(work.ExecuteQuery(statement));
        ShortTimeoutFor(Failure::None);
    }
    // Kept out of the loop because this failure needs a status code as its value.
    ASSERT_TRUE(server.SetFailure(kWorkGateway, Failure::HttpStatus, 404).ok());
    expectNothingShown(work.ExecuteQuery(statement));
    // No listener, and an address curl cannot use.
    work.SetScriptUrl("http://127.0.0.1:1/" + std::string(kWorkGateway));
    expectNothingShown(work.ExecuteQuery(statement));
    // Ports end at 65535, so 99999 makes the URL itself invalid, a different failure from the
    // refused connection above.
    work.SetScriptUrl("http://127.0.0.1:99999/" + std::string(kWorkGateway));
    expectNothingShown(work.ExecuteQuery(statement));
}

TEST_F(ClassSqlServerTest, AnotherHttpStatusIsParsedLikeAnyReply) {
    ASSERT_TRUE(server.SetFailure(kDatabaseGateway, Failure::HttpStatus, 500).ok());
    ASSERT_TRUE(sql.ExecuteQuery("select count(*) from regusertime where xxkh='demo02'"));
    EXPECT_EQ(sql.GetCount(), "2");
}

TEST_F(ClassSqlServerTest, TheServerMessageOfAnErrorReplyReachesTheStatus) {
    Status s = sql.ExecuteQuery("drop table userb");
    ASSERT_FALSE(s.ok());
    // Only the server's own words reach the caller, without the status word in front of them.
    EXPECT_EQ(s.error(), "statement not allowed");
    ExpectEmpty();
}

}  // namespace
}  // namespace tavlen

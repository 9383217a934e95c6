// The stand-in server as the client sees it: the gateways' whitelist, its seed, its clock
// and the scripts beyond the readiness check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/codec/jmjm.h"
#include "common/remote_sql/class_sql.h"
#include "common/remote_sql/remote_statements.h"
#include "common/remote_sql/server_sql_setup.h"
#include "common/settings/edition_profile.h"
#include "common/util/date_time_text.h"
#include "online/server_script/server_script_request.h"
#include "support/standin.h"

namespace tavlen {
namespace {

using testing::StandinServer;

// Runs two SQL clients against one local server. serverSql and workSql differ in how they are
// configured, and the whitelist tests rely on a statement being judged by the client that sends
// it.
class StandinServerTest : public ::testing::Test {
  protected:
    // The server's address must replace MainServerUrl before the two Configure calls, because they
    // read the edition; in the other order the clients would be set up with the address from the
    // data folder. http and clock are declared above the SQL members and so exist when these are
    // built.
    StandinServerTest() : serverSql(http, clock), workSql(http, clock) {
        auto e = common::InitEditionConstants(TAVLEN_SOURCE_DIR "/data");
        if (!e) throw std::runtime_error(e.error());
        edition = *e;
        edition.MainServerUrl = server.baseUrl();
        common::remote::ConfigureServerSql(serverSql, edition);
        common::remote::ConfigureServerWorkSql(workSql, edition);
    }

    // Declared first and therefore destroyed last, after the clients that talk to it.
    StandinServer server;
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
    platform::ui::SystemClock clock;
    common::EditionProfile edition;
    common::classSql serverSql;
    common::classSql workSql;
};

TEST_F(StandinServerTest, StatementsOutsideTheWhitelistAreRefused) {
    // Each entry tries one way round a template: a missing condition, an always-true addition, a
    // second statement, another column, a union, an unclosed quote. A new whitelist template
    // should be matched here by its near misses.
    const char* refused[] = {
        "drop table userb",
        "select * from userb",
        "select 考试名称,登录密码,账号 from userb",
        "select 考试名称,登录密码,账号 from userb where 账号='x' or 1=1",
        "select 考试名称,登录密码,账号 from userb where 账号='x' or '1'='1'",
        "select getdate(); delete from userb",
        "update userb set 登录密码='x' where 账号='demo01'",
        "update userb set 离线日期='x'",
        "delete from regusertime where xxkh='demo02'",
        "select count(*) from stgjb where kh='demo01'",  // a work-copy statement
        "select 账号 from userb where 账号='demo01' union select 登录密码 from userb",
        "select '",
        // A bare placeholder matches a template but is no literal of the client's.
        "update userb set 离线日期=? where 账号='demo01'",
        "insert into regusertime (ID,zcxlh,kssj,jssj,bcys,km,xxnr,xxkh) "
        "values (?,'5','D1','x','x','1','k','demo02')",
    };
    for (const char* sql : refused) {
        Status s = serverSql.ExecuteQuery(sql);
        EXPECT_FALSE(s.ok()) << sql;
    }
    // The work client has a list of its own: it refuses this read of userb, just as serverSql
    // refuses the count on stgjb above.
    EXPECT_FALSE(workSql.ExecuteQuery("select 考试名称,登录密码,账号 from userb where 账号='x'"));
    EXPECT_FALSE(workSql.ExecuteQuery("delete from stgjb"));
    // A refusal alone does not prove that nothing ran, so the tables are read as well. A delete
    // would lower the 4 and 2, an accepted insert would raise the 2, and an update would leave an
    // "x".
    EXPECT_EQ(server.Rows("userb").size(), 4u);
    EXPECT_EQ(server.Rows("regusertime").size(), 2u);
    for (const auto& row : server.Rows("userb")) EXPECT_NE(row["离线日期"].asText(), "x");
}

TEST_F(StandinServerTest, LayoutOfAllowedStatementsMayVary) {
    // Upper case, a double space, a line break and a trailing space all differ from the usual
    // layout, yet the statement must still be recognised.
    ASSERT_TRUE(
        serverSql.ExecuteQuery("SELECT  count(*)\n FROM regusertime WHERE xxkh = 'demo02' "));
    EXPECT_EQ(serverSql.GetCount(), "2");
}

TEST_F(StandinServerTest, TheSeedStoresPasswordsInTheCodecForm) {
    // Without this flag the test would pass with no comparison made if the seed lost its demo01
    // row.
    bool found = false;
    for (const auto& row : server.Rows("userb")) {
        if (row["账号"].asText() != "demo01") continue;
        found = true;
        EXPECT_EQ(row["登录密码"].asText(), common::jmjm(edition.CodecShift).JmEn("tv2012"));
        EXPECT_EQ(row["考试名称"].asText(), edition.ExamFullName);
    }
    EXPECT_TRUE(found);
}

TEST_F(StandinServerTest, TheClockCanBeFixedOrMoved) {
    ASSERT_TRUE(server.SetClock("2012-06-01 08:30:00").ok());
    // A failed read becomes an empty text, which fails the comparison with the server's
    // message-free value.
    EXPECT_EQ(common::remote::ReadServerDate(serverSql).value_or(""), "2012-06-01 08:30:00");

    // Moves the clock one day back (86400 seconds) and must also end the fixed time set above, or
    // the difference would be years.
    ASSERT_TRUE(server.SetClockOffset(-86400).ok());
    auto moved = common::Parse(common::remote::ReadServerDate(serverSql).value_or(""));
    ASSERT_TRUE(moved.has_value());
    const auto local = common::Now(clock);
    const auto diff = common::SecondsBetween(*moved, local);
    // The server's time is read before the local one and both clocks run on, so the difference is
    // near 86400 but not exact; a minute either way is accepted.
    EXPECT_GE(diff, 86400 - 60);
    EXPECT_LE(diff, 86400 + 60);
}

TEST_F(StandinServerTest, AnIncompleteGatewayRequestIsAnError) {
    // From nothing at all to a nearly complete request: no separators, a request cut off after the
    // statement, and one whose last part, %zz, is not a valid percent escape.
    for (const char* query : {"", "select%20getdate%28%29", ",|$|Query|$|select%20getdate%28%29",
                              ",|$|Query|$|select%20getdate%28%29|$|0|$|0|$|%zz"}) {
        auto r = http.Get(server.baseUrl() + "/lmnet/tvsoftmdb/remotesql1.asp?" + query);
        ASSERT_TRUE(r.ok());
        // rfind with position 0 tests only the start of the body, so a message may follow the word
        // "error".
        EXPECT_EQ(r->body.rfind("error", 0), 0u) << query << ": " << r->body;
    }
}

TEST_F(StandinServerTest, ControlRequestsAreChecked) {
    auto r = http.Get(server.baseUrl() + "/__standin/failure?script=lmnet/netyz.asp&mode=explode");
    ASSERT_TRUE(r.ok());
    // Control requests report a mistake with status 400, while a script's "error" comes with
    // status 200. A misspelt mode or time in a test's preparation therefore shows up at once.
    EXPECT_EQ(r->status, 400);
    auto c = http.Get(server.baseUrl() + "/__standin/clock?time=yesterday");
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c->status, 400);
}

TEST_F(StandinServerTest, AFailureForEveryScriptAndItsClearing) {
    ASSERT_TRUE(server.SetFailure("*", StandinServer::Failure::Error).ok());
    auto r = http.Get(server.scriptBaseUrl() + "lmnet/netyz.asp");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->body, "error");
    ASSERT_TRUE(server.ClearFailures().ok());
    // The same request as before the clearing, so the changed answer can only come from
    // ClearFailures.
    r = http.Get(server.scriptBaseUrl() + "lmnet/netyz.asp");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->body, edition.ReachabilityAnswer);
}

TEST_F(StandinServerTest, AFailureCanBeginAfterSomeRequests) {
    // The last argument is the number of requests answered normally before the failure starts:
    // with 2, the first and second get the usual answer and the third and fourth get "error".
    ASSERT_TRUE(server.SetFailure("lmnet/netyz.asp", StandinServer::Failure::Error, 0, 2).ok());
    std::vector<std::string> bodies;
    for (int i = 0; i < 4; ++i) {
        auto r = http.Get(server.scriptBaseUrl() + "lmnet/netyz.asp");
        ASSERT_TRUE(r.ok());
        bodies.push_back(r->body);
    }
    const std::string ok = edition.ReachabilityAnswer;
    EXPECT_EQ(bodies, (std::vector<std::string>{ok, ok, "error", "error"}));
}

TEST_F(StandinServerTest, AQuestionOfTheServerBankCanBeGivenANewerVersion) {
    ASSERT_TRUE(server
                    .Insert("tkb7", {{"标识", 19001},
                                     {"ksmc", edition.ExamCategory},
                                     {"题目", "旧"},
                                     {"输入日期", "2012-01-01 00:00:00"}})
                    .ok());
    ASSERT_TRUE(server.SetQuestionVersion("tkb7", 19001, "2013-01-01 00:00:00", "新的").ok());
    // Reads the table directly instead of through a script, so the test depends on no check value
    // or reply format.
    auto row = server.database().Query("SELECT 输入日期, 题目 FROM tkb7 WHERE 标识 = 19001");
    // The size is looked at only when the query succeeded, and the assertion guards the indexing
    // below.
    ASSERT_TRUE(row.ok() && row->size() == 1u);
    EXPECT_EQ((*row)[0][0].asText(), "2013-01-01 00:00:00");
    EXPECT_EQ((*row)[0][1].asText(), "新的");
    // Only the bank tables, only a question they hold.
    EXPECT_FALSE(server.SetQuestionVersion("userb", 19001, "x").ok());
    // An SQL UPDATE that matches no row is not an error in itself, so a question that is absent
    // must be reported by the call.
    EXPECT_FALSE(server.SetQuestionVersion("tkb7", 19002, "x").ok());
}

TEST_F(StandinServerTest, ScriptNamesIgnoreLetterCase) {
    auto r = http.Get(server.scriptBaseUrl() + "lmnet/InfoToWeb_KSXXA.asp?ksmc=x");
    ASSERT_TRUE(r.ok());
    // Status 200 shows that the script was found despite the mixed case; an unknown page is
    // answered with 404.
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "error");  // no notice for that category
}

TEST_F(StandinServerTest, StudyTimePagesListTheCardsRecordsEscaped) {
    // The subject holds markup on purpose: the page must show it as text, so the escaped form has
    // to appear and the raw tag must not.
    ASSERT_TRUE(server
                    .Insert("regusertime", {{"ID", "5"},
                                            {"kssj", "2024-01-01 10:00:00"},
                                            {"jssj", "2024-01-01 10:30:00"},
                                            {"bcys", 1800},
                                            {"km", "<b>科目</b>"},
                                            {"xxnr", "x"},
                                            {"xxkh", "demo01"}})
                    .ok());
    auto list = online::ServerScriptRequest("usersjlist2.asp",
                                            {{"xxkh", "demo01"}, {"page", "1"}, {"idd", "0.5"}})
                    .SendForText(http, server.scriptBaseUrl());
    ASSERT_TRUE(list.ok());
    EXPECT_NE(list->find("&lt;b&gt;科目&lt;/b&gt;"), std::string::npos) << *list;
    EXPECT_EQ(list->find("<b>科目"), std::string::npos);
    EXPECT_EQ(list->find("第一章"), std::string::npos);  // demo02's records are not shown

    // The totals take the card number in zcxlh, whereas the list takes it in xxkh. The figures
    // below come from demo02's seeded records, not from the row inserted above.
    auto totals = online::ServerScriptRequest("usersjtj2.asp", {{"zcxlh", "demo02"}, {"idd", "1"}})
                      .SendForText(http, server.scriptBaseUrl());
    ASSERT_TRUE(totals.ok());
    EXPECT_NE(totals->find("2730"), std::string::npos);
    EXPECT_NE(totals->find("840"), std::string::npos);
}

TEST_F(StandinServerTest, FeedbackIsStoredAndCountedPerQuestionAndInstallation) {
    // Called before and after sending, so it proves a change from 0 to 1. A failed request yields
    // "?", which cannot be mistaken for a count.
    auto count = [&] {
        return online::ServerScriptRequest("stfkcount.asp", {{"bsz", "101"},
                                                             {"ksmcz", "执业药师"},
                                                             {"kskmz", "药学专业知识一"},
                                                             {"zcxlh", "TVDEMO"},
                                                             {"rnd", "0.1"}})
            .SendForText(http, server.scriptBaseUrl())
            .value_or("?");
    };
    EXPECT_EQ(count(), "0");
    // The count finds this entry only if question, exam, subject and installation agree, although
    // the parameter names differ: bs here is bsz there, and ssks is ksmcz.
    auto sent = online::ServerScriptRequest("stfk.asp", {{"th", "1"},
                                                         {"tx", "药学专业知识一"},
                                                         {"tm", "题目 & 'x'"},
                                                         {"bs", "101"},
                                                         {"fknr", "答案有误"},
                                                         {"zcxlh", "TVDEMO"},
                                                         {"ssks", "执业药师"}})
                    .SendForText(http, server.scriptBaseUrl());
    ASSERT_TRUE(sent.ok());
    EXPECT_EQ(count(), "1");
    auto rows = server.Rows("feedback");
    ASSERT_EQ(rows.size(), 1u);
    // An ampersand separates query parameters and a quote ends an SQL string, so the unchanged
    // text shows that neither cut the value short.
    EXPECT_EQ(rows[0]["tm"].asText(), "题目 & 'x'");
}

TEST_F(StandinServerTest, TheTabPagesAreServedAndOtherPathsAreNot) {
    const std::pair<const char*, int> cases[] = {{"/", 200},
                                                 {"/softini/rvglhome/downsoft.html", 200},
                                                 {"/softini/rvglhome/sjgg.html", 200},
                                                 {"/softini/rvglhome/other.html", 404}};
    for (const auto& [path, status] : cases) {
        auto r = http.Get(server.baseUrl() + path);
        ASSERT_TRUE(r.ok()) << path;
        EXPECT_EQ(r->status, status) << path;
        // The comparison works both ways: a served page must contain an html tag in one of three
        // spellings, and the 404 answer must contain none.
        EXPECT_EQ(r->body.find("<html>") != std::string::npos ||
                      r->body.find("<html ") != std::string::npos ||
                      r->body.find("</html>") != std::string::npos,
                  status == 200)
            << path;
    }
}

}  // namespace
}  // namespace tavlen

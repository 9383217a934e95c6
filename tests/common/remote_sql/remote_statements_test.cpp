#include "common/remote_sql/remote_statements.h"

#include <gtest/gtest.h>

#include "common/codec/jmjm.h"
#include "common/remote_sql/offline_date.h"
#include "common/remote_sql/server_sql_setup.h"
#include "common/settings/edition_profile.h"
#include "support/fake_ui.h"
#include "support/standin.h"

namespace tavlen::common::remote {
namespace {

using testing::FakeClock;
using testing::StandinServer;

// Doubling the apostrophes keeps the whole input inside one literal: two apostrophes become four,
// and the enclosing pair makes six. A missing integer is written as NULL.
TEST(SqlLiterals, TextsAreQuotedWithApostrophesDoubled) {
    EXPECT_EQ(SqlText(""), "''");
    EXPECT_EQ(SqlText("O'Brien"), "'O''Brien'");
    EXPECT_EQ(SqlText("''"), "''''''");
    EXPECT_EQ(SqlText("x' or '1'='1"), "'x'' or ''1''=''1'");
    EXPECT_EQ(SqlText("药学专业知识一"), "'药学专业知识一'");
    EXPECT_EQ(SqlInteger(-12), "-12");
    EXPECT_EQ(SqlInteger(std::optional<std::int64_t>()), "NULL");
    EXPECT_EQ(SqlInteger(std::optional<std::int64_t>(3)), "3");
}

class RemoteStatementsTest : public ::testing::Test {
  protected:
    RemoteStatementsTest() : serverSql(http, clock), workSql(http, clock) {
        auto e = common::InitEditionConstants(TAVLEN_SOURCE_DIR "/data");
        // A constructor can't use ASSERT, so a failed load is thrown, which fails the test before
        // its body runs.
        if (!e) throw std::runtime_error(e.error());
        edition = *e;
        // The address has to be replaced before the two setup calls, which build the script
        // addresses from it; otherwise the clients would use the one loaded from the data folder.
        edition.MainServerUrl = server.baseUrl();
        ConfigureServerSql(serverSql, edition);
        ConfigureServerWorkSql(workSql, edition);
    }

    // CheckLogin is handed the password in the form in which userb keeps it, so the tests encode
    // it first with the edition's own shift.
    std::string Encoded(const std::string& password) const {
        return common::jmjm(edition.CodecShift).JmEn(password);
    }

    StandinServer server;
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
    FakeClock clock;
    common::EditionProfile edition;
    common::classSql serverSql;
    common::classSql workSql;
};

// Refused is a regular answer and not a failure: the request worked, but card, password and exam
// didn't match together. The card with apostrophes is looked up literally, under a name no row
// has.
TEST_F(RemoteStatementsTest, LoginCheck) {
    struct Case {
        const char* card;
        const char* password;
        const char* exam;  // nullptr: the edition's
        LoginCheckResult expected;
    } cases[] = {
        {"demo01", "tv2012", nullptr, LoginCheckResult::Passed},
        {"demo01", "tv2013", nullptr, LoginCheckResult::Refused},
        {"other01", "tv2012", nullptr, LoginCheckResult::Refused},  // a card of another exam
        {"demo01", "tv2012", "一级建造师考试", LoginCheckResult::Refused},
        {"nobody", "tv2012", nullptr, LoginCheckResult::Refused},
        {"demo01' or '1'='1", "tv2012", nullptr, LoginCheckResult::Refused},
        {"", "tv2012", nullptr, LoginCheckResult::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        LoginCheck r = CheckLogin(serverSql, c.card, Encoded(c.password),
                                  c.exam ? c.exam : edition.ExamFullName);
        EXPECT_EQ(r.result, c.expected) << r.error;
    }
}

TEST_F(RemoteStatementsTest, AnEmptyCardSendsNoQuery) {
    // With every gateway failing, a request that was really sent would end as RequestFailed, as
    // the second call shows. Refused for the empty card therefore proves that it was decided
    // without asking the server.
    ASSERT_TRUE(server.SetFailure("*", StandinServer::Failure::Error).ok());
    EXPECT_EQ(CheckLogin(serverSql, "", Encoded("x"), edition.ExamFullName).result,
              LoginCheckResult::Refused);
    EXPECT_EQ(CheckLogin(serverSql, "demo01", Encoded("tv2012"), edition.ExamFullName).result,
              LoginCheckResult::RequestFailed);
}

TEST_F(RemoteStatementsTest, AnApostropheInACardFindsItsOwnRowOnly) {
    // The row is stored directly, with a single apostrophe. The lookup finds it only if the
    // doubled apostrophe in the statement is read back as one.
    ASSERT_TRUE(server
                    .Insert("userb", {{"账号", "o'neil"},
                                      {"登录密码", Encoded("pw")},
                                      {"考试名称", edition.ExamFullName}})
                    .ok());
    EXPECT_TRUE(CheckLogin(serverSql, "o'neil", Encoded("pw"), edition.ExamFullName).passed());
}

TEST_F(RemoteStatementsTest, AnAccountRowThatCannotBeCutIsAnUnreadableReply) {
    // The value separator inside a value gives the row one value too many.
    ASSERT_TRUE(
        server
            .Insert("userb",
                    {{"账号", "cut01"}, {"登录密码", "a|$|b"}, {"考试名称", edition.ExamFullName}})
            .ok());
    LoginCheck r = CheckLogin(serverSql, "cut01", "a|$|b", edition.ExamFullName);
    // A skipped row leaves the result without rows, just like an unknown card. SkippedRowCount
    // tells the two apart, so a damaged reply isn't taken for a wrong login.
    EXPECT_EQ(r.result, LoginCheckResult::ReplyUnreadable);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(serverSql.SkippedRowCount(), 1);
    // The next query starts without the count.
    ASSERT_TRUE(CheckLogin(serverSql, "demo01", Encoded("tv2012"), edition.ExamFullName).passed());
    EXPECT_EQ(serverSql.SkippedRowCount(), 0);
}

// Looks at a second card as well: demo02 must keep the date it already had, which shows that the
// update is limited to the given card.
TEST_F(RemoteStatementsTest, OfflineDateIsWrittenToTheCardsRowOnly) {
    ASSERT_TRUE(SetOfflineDate(serverSql, "demo01", "2024-05-01 10:00:00").ok());
    auto rows = server.Rows("userb");
    for (const auto& row : rows) {
        if (row["账号"].asText() == "demo01") {
            EXPECT_EQ(row["离线日期"].asText(), "2024-05-01 10:00:00");
        } else if (row["账号"].asText() == "demo02") {
            EXPECT_EQ(row["离线日期"].asText(), "2012-05-20 21:14:05");
        }
    }
}

TEST_F(RemoteStatementsTest, TheOfflineDateIsTheServersTimeAndNeverEmpty) {
    // Reads the table afresh on each call. The placeholder text keeps a missing row from looking
    // like an empty date.
    const auto offlineDate = [&] {
        for (const auto& row : server.Rows("userb"))
            if (row["账号"].asText() == "demo01") return row["离线日期"].asText();
        return std::string("<no row>");
    };
    // Gives the row a known date first, so that the refused write below can be seen to have left
    // it alone.
    ASSERT_TRUE(SetOfflineDate(serverSql, "demo01", "2024-05-01 10:00:00").ok());
    common::ServerClock serverClock(serverSql, clock);
    // The qualified name matters: inside this namespace, plain SetOfflineDate is the one that
    // takes a finished date text. This one takes the time from the server clock and fails as long
    // as that clock has not been read.
    EXPECT_FALSE(common::SetOfflineDate(serverSql, serverClock, "demo01").ok());
    EXPECT_EQ(offlineDate(), "2024-05-01 10:00:00");

    // Only the server's clock is set, while the local fake clock stays as it is, so the date found
    // afterwards must have come from the server.
    ASSERT_TRUE(server.SetClock("2026-12-17 08:00:00").ok());
    ASSERT_TRUE(serverClock.ReadNow().ok());
    EXPECT_TRUE(common::SetOfflineDate(serverSql, serverClock, "demo01").ok());
    EXPECT_EQ(offlineDate(), "2026-12-17 08:00:00");
}

TEST_F(RemoteStatementsTest, StudyTimeRecordIsInsertedAndCounted) {
    auto before = CountStudyTimeRecords(serverSql, "demo01");
    ASSERT_TRUE(before.ok()) << before.error();
    EXPECT_EQ(*before, 0);
    // The seconds agree with the two times: from 10:00:00 to 10:20:05 is 20 * 60 + 5 = 1205.
    StudyTimeRecord r{"D" + edition.InstallCode,
                      "2024-05-01 10:00:00",
                      "2024-05-01 10:20:05",
                      1205,
                      "药学专业知识一",
                      "第一章 药师's 笔记",
                      "demo01"};
    ASSERT_TRUE(InsertStudyTime(serverSql, r).ok());
    auto after = CountStudyTimeRecords(serverSql, "demo01");
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(*after, 1);

    auto rows = server.Rows("regusertime");
    const platform::db::Row& last = rows.back();
    // The record carries no ID; the number is given when the row is inserted.
    EXPECT_EQ(last["ID"].asText(), "5");
    EXPECT_EQ(last["zcxlh"].asText(), "DTVDEMO-7Q4K2M");
    EXPECT_EQ(last["kssj"].asText(), "2024-05-01 10:00:00");
    EXPECT_EQ(last["jssj"].asText(), "2024-05-01 10:20:05");
    EXPECT_EQ(last["bcys"].asInt(), 1205);
    EXPECT_EQ(last["km"].asText(), "药学专业知识一");
    EXPECT_EQ(last["xxnr"].asText(), "第一章 药师's 笔记");
    EXPECT_EQ(last["xxkh"].asText(), "demo01");
}

// The outcome has two layers: the outer result says whether the query worked, the inner optional
// whether the card has a row. An unknown card is therefore a success without a value.
TEST_F(RemoteStatementsTest, AccountRowAndItsAbsence) {
    auto row = SelectAccount(serverSql, "new01");
    ASSERT_TRUE(row.ok());
    ASSERT_TRUE(row->has_value());
    EXPECT_EQ((*row)->card, "new01");
    EXPECT_EQ((*row)->registeredAt, "1900-01-01 00:00:00");
    EXPECT_EQ((*row)->loginCount, "0");
    auto none = SelectAccount(serverSql, "nobody");
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
}

TEST_F(RemoteStatementsTest, WorkCopyRoundTrip) {
    const TrackRecord t1{"2024-05-01 10:00:00", "A,B", "101", "药学专业知识一", "DX1", "demo01"};
    const TrackRecord t2{"2024-05-01 12:30:00", "C", "101", "药学专业知识一", "DX1", "demo01"};
    // Differs from t2 in the answer and the card but shares time, question, subject and xlh, so
    // only the card can keep it out of demo01's results.
    const TrackRecord other{"2024-05-01 12:30:00", "D", "101", "药学专业知识一", "DX1", "demo02"};
    AttributeRecord a{"101",       "3",          "1",
                      2,           std::nullopt, "药学专业知识一",
                      "1",         "尚未掌握",   "note with 'quotes' and 中文",
                      "my answer", "DX1",        "demo01"};

    for (const TrackRecord& t : {t1, t2, other}) ASSERT_TRUE(InsertServerTrack(workSql, t).ok());
    ASSERT_TRUE(InsertServerAttributes(workSql, a).ok());

    auto count = CountServerTrack(workSql, "demo01");
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(*count, 2);
    auto track = SelectServerTrack(workSql, "demo01");
    ASSERT_TRUE(track.ok());
    // The size is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(track->size(), 2u);
    EXPECT_EQ((*track)[0].rq, t1.rq);
    // The comma in "A,B" survives because a comma separates field names only; values are separated
    // by |$|.
    EXPECT_EQ((*track)[0].da, t1.da);
    EXPECT_EQ((*track)[1].da, "C");
    EXPECT_EQ((*track)[1].bs, "101");
    EXPECT_EQ((*track)[1].km, "药学专业知识一");
    EXPECT_EQ((*track)[1].xlh, "DX1");
    EXPECT_EQ((*track)[1].kh, "demo01");

    auto attrs = SelectServerAttributes(workSql, "demo01");
    ASSERT_TRUE(attrs.ok());
    ASSERT_EQ(attrs->size(), 1u);
    const AttributeRecord& got = (*attrs)[0];
    EXPECT_EQ(got.bs, "101");
    EXPECT_EQ(got.xj, "3");
    EXPECT_EQ(got.jh, "1");
    EXPECT_EQ(got.cc, std::optional<std::int64_t>(2));
    EXPECT_EQ(got.dc, std::optional<std::int64_t>(0));  // a missing count goes as 0, not NULL
    EXPECT_EQ(got.fl, "尚未掌握");
    // The note mixes apostrophes, which are doubled in the statement, with Chinese text, which
    // changes its encoding on the way; both must come back unchanged.
    EXPECT_EQ(got.bj, a.bj);
    EXPECT_EQ(got.ksda, "my answer");
    EXPECT_EQ(got.kh, "demo01");
    auto attrCount = CountServerAttributes(workSql, "demo01");
    ASSERT_TRUE(attrCount.ok());
    EXPECT_EQ(*attrCount, 1);

    // Deleting one question of one card leaves the other card's rows.
    ASSERT_TRUE(DeleteServerTrack(workSql, "药学专业知识一", "101", "demo01").ok());
    ASSERT_TRUE(DeleteServerAttributes(workSql, "药学专业知识一", "101", "demo01").ok());
    // A failed count would appear as -1, so it can't pass for the zero rows expected here.
    EXPECT_EQ(CountServerTrack(workSql, "demo01").value_or(-1), 0);
    EXPECT_EQ(CountServerAttributes(workSql, "demo01").value_or(-1), 0);
    EXPECT_EQ(CountServerTrack(workSql, "demo02").value_or(-1), 1);
}

TEST_F(RemoteStatementsTest, ALongAnswerTravelsInTheUrl) {
    std::string essay;
    // Each character is two bytes in GBK and each byte takes three characters as %XX, so 6000 * 2
    // * 3 = 36000. The answer must pass through the URL without being cut.
    for (int i = 0; i < 3000; ++i) essay += "论述";  // 6000 characters, 36 KB encoded
    AttributeRecord a{"7", "1", "0", 0, 0, "药学专业知识二", "0", "", "", essay, "DX1", "demo01"};
    ASSERT_TRUE(InsertServerAttributes(workSql, a).ok());
    auto attrs = SelectServerAttributes(workSql, "demo01");
    ASSERT_TRUE(attrs.ok());
    ASSERT_EQ(attrs->size(), 1u);
    EXPECT_EQ((*attrs)[0].ksda, essay);
}

TEST_F(RemoteStatementsTest, ARowThatCannotBeSplitIsLeftOut) {
    // A value holding the value separator would shift the row's columns.
    ASSERT_TRUE(server
                    .Insert("stgjb", {{"rq", "2024-05-01 10:00:00"},
                                      {"da", "A|$|B"},
                                      {"bs", "5"},
                                      {"km", "k"},
                                      {"xlh", "x"},
                                      {"kh", "demo01"}})
                    .ok());
    ASSERT_TRUE(
        InsertServerTrack(workSql, {"2024-05-02 10:00:00", "C", "6", "k", "x", "demo01"}).ok());
    auto track = SelectServerTrack(workSql, "demo01");
    ASSERT_TRUE(track.ok());
    // The damaged row is dropped and the rest is still delivered as a success, unlike CheckLogin,
    // which reports such a row as an unreadable reply.
    ASSERT_EQ(track->size(), 1u);
    EXPECT_EQ((*track)[0].bs, "6");
}

TEST_F(RemoteStatementsTest, TheWorkCopyWantsItsOwnPassword) {
    workSql.SetDbPassWord(edition.WorkServerPassword + "x");
    Status s = InsertServerTrack(workSql, {"2024-05-01 10:00:00", "A", "1", "k", "x", "demo01"});
    EXPECT_FALSE(s.ok());
    // Asks the server directly, since the client can't read the table with the wrong password
    // either; the refused insert must not have stored anything.
    EXPECT_TRUE(server.Rows("stgjb").empty());
    auto count = CountServerTrack(workSql, "demo01");
    EXPECT_FALSE(count.ok());
}

// A reply that can't be parsed must not be turned into a count of 0, which a caller would take for
// a card without records on the server.
TEST_F(RemoteStatementsTest, AFailedCountIsAnErrorNotZero) {
    ASSERT_TRUE(
        server.SetFailure("lmnet/tvsoftmdb/remotemdb1.asp", StandinServer::Failure::Malformed)
            .ok());
    EXPECT_FALSE(CountServerTrack(workSql, "demo01").ok());
    EXPECT_FALSE(SelectServerTrack(workSql, "demo01").ok());
}

}  // namespace
}  // namespace tavlen::common::remote

#pragma once
// A papers context over a temporary program folder, with recording fakes of the views. The
// server is not reachable unless a test starts the stand-in (StartServer()).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/remote_sql/server_sql_setup.h"
#include "papers/papers_context.h"
#include "papers/test_run.h"
#include "platform/net/http_client.h"
#include "support/bank_builder.h"
#include "support/fake_ui.h"
#include "support/fake_views.h"
#include "support/program_folder.h"
#include "support/scripted_random.h"
#include "support/standin.h"

namespace tavlen::testing {

// A temporary program folder with its databases and bank, fakes of the platform services and,
// once a test starts it, the stand-in server.
class FolderTest : public ::testing::Test {
  protected:
    // Starts the stand-in server with its clock fixed at `serverTime`, points ServerSql at it
    // and reads the server clock. The server reads the folder's edition settings, as the
    // maker's server shares them.
    void StartServer(const std::string& serverTime) {
        StandinServer::Options options = StandinServer::DefaultOptions();
        options.editionFile = folder.path("edition.ini");
        server = std::make_unique<StandinServer>(options);
        common::EditionProfile e = folder.edition();
        e.MainServerUrl = server->baseUrl();
        common::remote::ConfigureServerSql(ServerSql(), e);
        ASSERT_NO_FATAL_FAILURE(SetServerTime(serverTime));
    }
    // Sets the stand-in's clock and reads it (twice when the first reading is held back as a
    // move back), so that the server time the program estimates is t.
    void SetServerTime(const std::string& t) {
        ASSERT_TRUE(server->SetClock(t).ok());
        if (ServerTime().ReadNow().ok()) return;
        ASSERT_TRUE(ServerTime().ReadNow().ok());
    }

    // A question of the subject, category, chapter and kind (other fields at their defaults).
    static TestQuestion Question(std::string subject, std::string category, std::string chapter,
                                 std::string kind = "单项选择题", std::int64_t zjid = 1) {
        TestQuestion q;
        q.subject = std::move(subject);
        q.category = std::move(category);
        q.chapter = std::move(chapter);
        q.kind = std::move(kind);
        q.zjid = zjid;
        return q;
    }

    // Adds a bank question; the kind settings are seeded for its kind.
    std::int64_t AddQuestion(TestQuestion q) {
        const auto id = bank.Add(q);
        EXPECT_TRUE(common::SeedKindSettings(dbs.work, dbs.bank).ok());
        return id;
    }

    // Replaces the kind settings (txsetb) by rows of (id, tx, ts, tf), in this table order.
    void SetKinds(
        const std::vector<std::tuple<int, std::string, std::string, std::string>>& kinds) {
        EXPECT_TRUE(dbs.work.Execute("DELETE FROM txsetb").ok());
        for (const auto& [id, tx, ts, tf] : kinds)
            EXPECT_TRUE(
                dbs.work
                    .Execute("INSERT INTO txsetb (id, tx, ts, tf, txfz) VALUES (?, ?, ?, ?, '1')",
                             {id, tx, ts, tf})
                    .ok());
    }

    std::int64_t Count(const std::string& sql, const platform::db::Params& params = {}) {
        auto v = dbs.work.QueryValue(sql, params).value();
        return v ? v->asInt() : -1;
    }
    // The bank ids of a stored paper in question order; its numbers must run 1..n.
    std::vector<std::string> PaperIds(const std::string& key) {
        std::vector<std::string> ids;
        for (const auto& r :
             Rows("SELECT 题号, 标识 FROM 测试表 WHERE 卷号 = ? ORDER BY 题号", {key})) {
            EXPECT_EQ(r[0].asInt(), static_cast<std::int64_t>(ids.size()) + 1);
            ids.push_back(r[1].asText());
        }
        return ids;
    }
    std::vector<platform::db::Row> Rows(const std::string& sql,
                                        const platform::db::Params& params = {}) {
        auto r = dbs.work.Query(sql, params);
        EXPECT_TRUE(r.ok()) << r.error();
        return r.ok() ? *r : std::vector<platform::db::Row>{};
    }

    // The server client and server clock of the papers under test.
    virtual common::classSql& ServerSql() = 0;
    virtual common::ServerClock& ServerTime() = 0;

    ProgramFolder folder;
    common::Databases dbs = folder.OpenDatabases();
    BankBuilder bank{dbs.bank, folder.edition()};
    FakeClock clock;
    FakeEventPump pump{clock};
    FakePrompt prompt;
    FakeAppControl appControl;
    platform::log::Log log{folder.appPath() + "/" + platform::log::kLogFileName};
    ScriptedRandomSource random;
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{
        waiter, platform::net::HttpOptions{.connectTimeout = std::chrono::milliseconds(2000),
                                           .totalTimeout = std::chrono::milliseconds(5000)}};
    std::unique_ptr<StandinServer> server;
};

// The papers code on its own: a papers context whose views are the recording fakes; the card
// is "card01", the installation "INST".
class PapersTest : public FolderTest {
  protected:
    PapersTest() {
        views.ctx = &ctx;
        session.cardNumber = "card01";
        session.installCode = "INST";
    }
    common::classSql& ServerSql() override { return serverSql; }
    common::ServerClock& ServerTime() override { return serverClock; }

    papers::TestSession session;
    common::classSql serverSql{http, clock};
    common::ServerClock serverClock{serverSql, clock};
    FakeViews views;
    papers::PapersContext ctx{dbs,    session, serverSql, serverClock,      clock,
                              prompt, log,     random,    folder.appPath(), views.All()};
};

}  // namespace tavlen::testing

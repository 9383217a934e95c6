// Rendering question n of a 200-question paper on the main test page, with and without the
// check before it: the integrity tag, then the version stamp asked of the stand-in server on
// loopback. The server's stamps equal the stored ones, so no content is fetched. The core is
// built as the program builds it (CoreRoot), over a generated bank of 50,000 questions.
// Run with --benchmark_repetitions and read the medians.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_core.h"
#include "common/remote_sql/server_sql_setup.h"
#include "mkbank/synthetic_bank.h"
#include "pages/page_script.h"
#include "papers/test_run.h"
#include "support/fake_ui.h"
#include "support/headless_core.h"
#include "support/program_folder.h"
#include "support/scripted_random.h"
#include "support/standin.h"

namespace {

using namespace tavlen;

constexpr int kBankQuestions = 50000;
constexpr int kPaperQuestions = 200;
const std::string kPaper = "药学专业知识一_综合试卷_基准_1";

testing::StandinServer::Options ServerOptions(const testing::ProgramFolder& folder) {
    auto options = testing::StandinServer::DefaultOptions();
    options.editionFile = folder.path("edition.ini");
    options.bankDir = "";
    return options;
}

class Fixture {
  public:
    Fixture() {
        auto written = mkbank::WriteSyntheticBank(dbs.bank, core.codec(), kBankQuestions);
        if (!written) throw std::runtime_error(written.error());
        bench::Require(common::SeedKindSettings(dbs.work, dbs.bank), "kind seeding");
        bench::Require(pages::WritePageScript(folder.appPath(), "function abc(a,b){}", 2),
                       "page script");
        auto ids = dbs.bank.Query(
            "select 标识, 题型, 单多判, 输入日期 from 题库表 where 标识 % ? = 0 order by 标识 "
            "limit ?",
            {kBankQuestions / kPaperQuestions, kPaperQuestions});
        {
            platform::db::Transaction tx(dbs.work);
            platform::db::Transaction serverTx(server.database());
            int n = 0;
            for (const platform::db::Row& r : ids.value()) {
                bench::Require(
                    dbs.work.Execute("insert into 测试表 (题号, 题型, 单多判, 卷号, 标识) "
                                     "values (?, ?, ?, ?, ?)",
                                     {++n, r[1], r[2], kPaper, r[0].asText()}),
                    "paper row");
                // The server's copy of the question, at the same version.
                bench::Require(
                    server.database().Execute("insert or replace into tkb7 (标识, ksmc, "
                                              "题型, 输入日期) values (?, ?, ?, ?)",
                                              {r[0], folder.edition().ExamCategory, r[1], r[3]}),
                    "server question");
            }
            bench::Require(serverTx.Commit(), "server rows");
            bench::Require(tx.Commit(), "paper rows");
        }
        common::EditionProfile e = folder.edition();
        e.MainServerUrl = server.baseUrl();
        common::remote::ConfigureServerSql(core.serverSql(), e);
        core.session().cardNumber = "card01";
        core.session().paperKey = kPaper;
        if (Status s = papers::Ksksaa(core.context()); !s) throw std::runtime_error(s.error());
    }

    testing::ProgramFolder folder;
    common::Databases dbs = folder.OpenDatabases();
    testing::StandinServer server{ServerOptions(folder)};
    testing::FakeClock clock;
    testing::FakeEventPump pump{clock};
    testing::FakePrompt prompt;
    testing::FakeAppControl appControl;
    platform::log::Log log;
    testing::ScriptedRandomSource random;
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{
        waiter, platform::net::HttpOptions{.connectTimeout = std::chrono::milliseconds(2000),
                                           .totalTimeout = std::chrono::milliseconds(5000)}};
    testing::HeadlessCore headless{folder, dbs, prompt, appControl, log, clock, pump, random, http};
    shell::CoreRoot& core = headless.root;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Question n of the paper, n cycling through all 200; online: the check asks the server.
void Render(benchmark::State& state, bool online) {
    Fixture& f = Shared();
    f.core.server().serverBaseUrl = online ? f.server.scriptBaseUrl() : "";
    int n = 0;
    for (auto _ : state) {
        f.core.session().mainQuestionNumber = n % kPaperQuestions + 1;
        auto html = f.core.mainPage().BuildPage();
        benchmark::DoNotOptimize(html);
        ++n;
    }
    if (!f.prompt.messages.empty()) state.SkipWithError(f.prompt.messages.front().c_str());
}

void BM_RenderWithoutRefresh(benchmark::State& state) {
    Render(state, false);
}
void BM_RenderWithRefresh(benchmark::State& state) {
    Render(state, true);
}
BENCHMARK(BM_RenderWithoutRefresh)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_RenderWithRefresh)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The check alone: the tag, then (online) the stamp request.
void Check(benchmark::State& state, bool online) {
    Fixture& f = Shared();
    f.core.server().serverBaseUrl = online ? f.server.scriptBaseUrl() : "";
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.core.questionRefresh().Verify(n % kPaperQuestions + 1));
        ++n;
    }
}
void BM_CheckWithoutServer(benchmark::State& state) {
    Check(state, false);
}
void BM_CheckWithServer(benchmark::State& state) {
    Check(state, true);
}
BENCHMARK(BM_CheckWithoutServer)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CheckWithServer)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

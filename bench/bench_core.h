#pragma once
// The core as the program builds it (CoreRoot), over SQLCipher files in a temporary folder
// holding a generated bank (50,000 questions unless told) with its kinds seeded; the server is
// not reachable. Shared by the benchmarks that render and compose without a browser.
#include <memory>
#include <stdexcept>
#include <string>

#include "bench_require.h"
#include "common/database/databases.h"
#include "mkbank/synthetic_bank.h"
#include "pages/page_script.h"
#include "papers/papers_context.h"
#include "papers/random_source.h"
#include "papers/test_run.h"
#include "platform/net/http_client.h"
#include "support/fake_ui.h"
#include "support/headless_core.h"
#include "support/program_folder.h"
#include "support/scripted_random.h"

namespace tavlen::bench {

inline constexpr int kBankQuestions = 50000;

class BenchCore {
  public:
    explicit BenchCore(std::unique_ptr<papers::RandomSource> randomSource =
                           std::make_unique<testing::ScriptedRandomSource>(),
                       int questions = kBankQuestions)
        : random(std::move(randomSource)) {
        if (!root.CheckWired()) throw std::runtime_error(root.CheckWired().error());
        auto written = mkbank::WriteSyntheticBank(dbs.bank, root.codec(), questions);
        if (!written) throw std::runtime_error(written.error());
        Require(common::SeedKindSettings(dbs.work, dbs.bank), "kind seeding");
    }

    // Starts a paper of count questions spread over the bank, every kind as it comes.
    void StartSpreadPaper(const std::string& paperKey, int count) {
        auto ids = dbs.bank.Query(
            "select 标识, 题型, 单多判 from 题库表 where 标识 % ? = 0 order by 标识 limit ?",
            {kBankQuestions / count, count});
        Require(platform::db::Transact(dbs.work,
                                       [&](platform::db::Database& d) -> Status {
                                           int n = 0;
                                           for (const platform::db::Row& r : ids.value()) {
                                               TRY(d.Execute(
                                                   "insert into 测试表 (题号, 题型, 单多判, 卷号, "
                                                   "标识) values (?, ?, ?, ?, ?)",
                                                   {++n, r[1], r[2], paperKey, r[0].asText()}));
                                           }
                                           return Ok();
                                       }),
                "paper rows");
        session.cardNumber = "card01";
        session.paperKey = paperKey;
        // The answer sheet; the server is not reachable.
        if (!papers::Ksksaa(ctx).ok()) throw std::runtime_error("the test did not start");
    }

    testing::ProgramFolder folder;
    common::Databases dbs = folder.OpenDatabases();
    testing::FakeClock clock;
    testing::FakeEventPump pump{clock};
    testing::FakePrompt prompt;
    testing::FakeAppControl appControl;
    platform::log::Log log;
    std::unique_ptr<papers::RandomSource> random;
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{
        waiter, platform::net::HttpOptions{.connectTimeout = std::chrono::milliseconds(200),
                                           .totalTimeout = std::chrono::milliseconds(500)}};
    testing::HeadlessCore core{folder, dbs, prompt, appControl, log, clock, pump, *random, http};
    shell::CoreRoot& root = core.root;
    papers::PapersContext& ctx = root.context();
    papers::TestSession& session = root.session();
};

// The core with the page script written and a spread paper started: the page renderers' set-up.
class PageBenchCore : public BenchCore {
  public:
    PageBenchCore(const std::string& paperKey, int count) {
        Require(pages::WritePageScript(folder.appPath(), "function abc(a,b){}",
                                       folder.edition().CodecShift),
                "page script");
        StartSpreadPaper(paperKey, count);
    }
};

}  // namespace tavlen::bench

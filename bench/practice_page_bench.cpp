// Rendering a 20-question practice page of a 200-question paper (reading the sheet and bank
// rows, deciphering the texts and sub-questions, the study fields and answer tracks, building
// the page) on a generated bank of 50,000 questions, with SQLCipher files in a temporary folder.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "mkbank/synthetic_bank.h"
#include "pages/page_script.h"
#include "pages/practice/practice_page.h"
#include "papers/papers_context.h"
#include "papers/test_run.h"
#include "platform/net/http_client.h"
#include "support/fake_ui.h"
#include "support/headless_core.h"
#include "support/program_folder.h"
#include "support/scripted_random.h"

namespace {

using namespace tavlen;

constexpr int kBankQuestions = 50000;
constexpr int kPaperQuestions = 200;
const std::string kPaper = "药学专业知识一_综合试卷_基准_练习";

class Fixture {
  public:
    Fixture() {
        if (!root.CheckWired()) throw std::runtime_error(root.CheckWired().error());
        auto written = mkbank::WriteSyntheticBank(dbs.bank, root.codec(), kBankQuestions);
        if (!written) throw std::runtime_error(written.error());
        (void)modDB::SeedKindSettings(dbs.work, dbs.bank);
        (void)pages::WritePageScript(folder.appPath(), "function abc(a,b){}",
                                     folder.edition().CodecShift);
        // A paper of 200 questions spread over the bank, every kind as it comes.
        auto ids = dbs.bank.Query(
            "select 标识, 题型, 单多判 from 题库表 where 标识 % ? = 0 order by 标识 limit ?",
            {kBankQuestions / kPaperQuestions, kPaperQuestions});
        db::Transaction tx(dbs.work);
        int n = 0;
        for (const db::Row& r : ids.value()) {
            (void)dbs.work.Execute(
                "insert into 测试表 (题号, 题型, 单多判, 卷号, 标识) values (?, ?, ?, ?, ?)",
                {++n, r[1], r[2], kPaper, r[0].asText()});
        }
        (void)tx.Commit();
        session.cardNumber = "card01";
        session.paperKey = kPaper;
        // The answer sheet; the server is not reachable.
        if (!frmMain::Ksksaa(ctx).ok()) throw std::runtime_error("the test did not start");
    }

    testing::ProgramFolder folder;
    Databases dbs = folder.OpenDatabases();
    testing::FakeClock clock;
    testing::FakeEventPump pump{clock};
    testing::FakePrompt prompt;
    testing::FakeAppControl appControl;
    log::Log log;
    testing::ScriptedRandomSource random;
    net::HttpClient http{net::HttpOptions{.connectTimeout = std::chrono::milliseconds(200),
                                          .totalTimeout = std::chrono::milliseconds(500)}};
    testing::HeadlessCore core{folder, dbs, prompt, appControl, log, clock, pump, random, http};
    shell::CoreRoot& root = core.root;
    papers::PapersContext& ctx = root.context();
    papers::TestSession& session = root.session();
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Page p of the paper, p cycling through all ten pages.
void BM_RenderPracticePage(benchmark::State& state) {
    Fixture& f = Shared();
    pages::PracticeState practice;
    practice.scriptText = f.root.script().Text();
    pages::PracticePage renderer(f.ctx, f.root.display(), f.root.codec(), f.root.capture(),
                                 practice);
    int n = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        practice.page = n % (kPaperQuestions / pages::kPracticePageSize) + 1;
        auto html = renderer.BuildPage(pages::kPracticePageSize);
        bytes += html ? html->size() : 0;
        ++n;
    }
    state.counters["page_bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderPracticePage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

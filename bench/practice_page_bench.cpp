// Rendering a 20-question practice page of a 200-question paper (reading the sheet and bank
// rows, deciphering the texts and sub-questions, the study fields and answer tracks, building
// the page) on a generated bank of 50,000 questions, with SQLCipher files in a temporary folder.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/codec/bank_text.h"
#include "mkbank/synthetic_bank.h"
#include "pages/capture/answer_capture.h"
#include "pages/display/display_settings.h"
#include "pages/page_script.h"
#include "pages/practice/practice_page.h"
#include "papers/papers_context.h"
#include "papers/test_run.h"
#include "platform/net/http_client.h"
#include "support/browser/headless_browser.h"
#include "support/fake_ui.h"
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
        codec = std::make_unique<BankTextCodec>(folder.edition());
        auto written = mkbank::WriteSyntheticBank(dbs.bank, *codec, kBankQuestions);
        if (!written) throw std::runtime_error(written.error());
        (void)modDB::SeedKindSettings(dbs.work, dbs.bank);
        (void)pages::WritePageScript(folder.appPath(), "function abc(a,b){}", 2);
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
        frmMain::Ksksaa(ctx);  // the answer sheet; the server is not reachable
    }

    testing::ProgramFolder folder;
    Databases dbs = folder.OpenDatabases();
    std::unique_ptr<BankTextCodec> codec;
    testing::FakeClock clock;
    testing::FakePrompt prompt;
    testing::ScriptedRandomSource random;
    papers::TestSession session;
    net::HttpClient http{net::HttpOptions{.connectTimeout = std::chrono::milliseconds(200),
                                          .totalTimeout = std::chrono::milliseconds(500)}};
    classSql serverSql{http, clock};
    ServerClock serverClock{serverSql, clock};
    papers::PapersContext ctx{dbs,   session, serverSql, serverClock,
                              clock, prompt,  random,    folder.appPath()};
    pages::DisplaySettings display{folder.appPath(), prompt};
    pages::PageScript script{folder.appPath(), 2};
    pages::AnswerCapture capture{ctx, display};
    pages::PracticeState practice;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Page p of the paper, p cycling through all ten pages.
void BM_RenderPracticePage(benchmark::State& state) {
    Fixture& f = Shared();
    pages::PracticePage renderer(f.ctx, f.display, *f.codec, f.capture, f.practice);
    f.practice.scriptText = f.script.Text();
    int n = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        f.practice.page = n % (kPaperQuestions / pages::kPracticePageSize) + 1;
        auto html = renderer.BuildPage(pages::kPracticePageSize);
        bytes += html ? html->size() : 0;
        ++n;
    }
    state.counters["page_bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderPracticePage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

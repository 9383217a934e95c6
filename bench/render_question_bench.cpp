// Rendering question n of a 200-question paper on the main test page (reading the sheet and
// bank rows, deciphering the texts, the study fields and the answer track, building the page)
// on a generated bank of 50,000 questions, with SQLCipher files in a temporary folder.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_core.h"
#include "pages/main_page/main_test_page.h"

namespace {

using namespace tavlen;

constexpr int kPaperQuestions = 200;
const std::string kPaper = "药学专业知识一_综合试卷_基准_1";

using Fixture = bench::PageBenchCore;

Fixture& Shared() {
    static Fixture fixture(kPaper, kPaperQuestions);
    return fixture;
}

// Question n of the paper, n cycling through all 200.
void BM_RenderQuestion(benchmark::State& state) {
    Fixture& f = Shared();
    pages::MainTestPage& mainPage = f.root.mainPage();
    int n = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        f.session.mainQuestionNumber = n % kPaperQuestions + 1;
        auto html = mainPage.BuildPage();
        bytes += html ? html->size() : 0;
        ++n;
    }
    state.counters["page_bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderQuestion)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

// Rendering a 20-question practice page of a 200-question paper (reading the sheet and bank
// rows, deciphering the texts and sub-questions, the study fields and answer tracks, building
// the page) on a generated bank of 50,000 questions, with SQLCipher files in a temporary folder.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_core.h"
#include "pages/practice/practice_page.h"

namespace {

using namespace tavlen;

constexpr int kPaperQuestions = 200;
const std::string kPaper = "药学专业知识一_综合试卷_基准_练习";

using Fixture = bench::PageBenchCore;

Fixture& Shared() {
    static Fixture fixture(kPaper, kPaperQuestions);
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

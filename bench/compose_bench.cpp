// Composing papers on banks of 5,000, 50,000 and 200,000 questions (built in the same run),
// each beside the plain select of the candidate rows it would read without its index: a
// 100-question smart paper (random picks, per-kind quotas) and a keyword paper (every stem of
// the subject deciphered and searched). Target: each composition at most 2x its raw select;
// the smart paper's time grows with its index walk only (bench_scale prints the ratios).
// BM_KeywordSearch times the keyword search (its reads included) on one thread and on eight.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "papers/criteria_paper.h"
#include "papers/keyword_search.h"
#include "papers/smart_paper.h"
#include "scaled_bank.h"

namespace {

using namespace tavlen;

bench::ScaledBank& Shared(int questions) {
    static std::map<int, std::unique_ptr<bench::ScaledBank>> banks;
    auto& b = banks[questions];
    if (!b) b = std::make_unique<bench::ScaledBank>(questions);
    return *b;
}

void BM_SmartPaper100(benchmark::State& state) {
    bench::ScaledBank& f = Shared(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto n = papers::SCSJ(f.ctx, f.panel);
        if (!n || *n != bench::kPaperQuestions) state.SkipWithError("the paper was not composed");
        state.PauseTiming();
        f.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SmartPaper100)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(200000);

// The selects the smart paper reads its candidates with, one per included kind.
void BM_SmartPaperRawSelect(benchmark::State& state) {
    bench::ScaledBank& f = Shared(static_cast<int>(state.range(0)));
    const auto kinds = f.dbs.work.Query("SELECT tx FROM txsetb WHERE tf = '1'").value();
    for (auto _ : state) {
        size_t rows = 0;
        for (const auto& k : kinds)
            rows += papers::SubjectQuestions(f.ctx, f.subject, {}, "单多判 = ?", {k[0]})->size();
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_SmartPaperRawSelect)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(200000);

void BM_KeywordPaper(benchmark::State& state) {
    bench::ScaledBank& f = Shared(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.prompt.inputAnswers = {bench::kKeyword};
        papers::XPButton8_Click(f.ctx, f.panel, f.root.codec());
        state.PauseTiming();
        if (f.session.composedPaperKey.empty()) state.SkipWithError("no keyword paper");
        f.session.composedPaperKey.clear();
        f.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeywordPaper)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(200000);

// The plain select of the subject's stems that the keyword paper searches (no deciphering).
void BM_KeywordPaperRawSelect(benchmark::State& state) {
    bench::ScaledBank& f = Shared(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto rows = f.dbs.bank.Query(std::string("SELECT ") + papers::kScratchColumns +
                                         ", 题目 FROM 题库表 WHERE 题型 = ? ORDER BY 题号, 标识",
                                     {f.subject});
        benchmark::DoNotOptimize(rows->size());
    }
}
BENCHMARK(BM_KeywordPaperRawSelect)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(200000);

// The search over the first n stems of the 5,000-question bank's subject (read and deciphered),
// on one thread and on several: where starting threads begins to pay (kKeywordThreadedRows).
void BM_KeywordSearch(benchmark::State& state) {
    bench::ScaledBank& f = Shared(5000);
    const auto threads = static_cast<unsigned>(state.range(1));
    for (auto _ : state) {
        auto rows = f.dbs.bank.Prepare(std::string(papers::kKeywordRowsSql) + " LIMIT ?");
        rows->BindAll({f.subject, state.range(0)});
        size_t hits = 0;
        bench::Require(
            papers::ForEachKeywordHit(*rows, f.root.codec(), bench::kKeyword, threads,
                                      [&](const papers::KeywordHit&) { return ++hits > 0; }),
            "keyword search");
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_KeywordSearch)
    ->Unit(benchmark::kMicrosecond)
    ->ArgsProduct({{128, 256, 512, 1024, 2500}, {1, 8}});

}  // namespace

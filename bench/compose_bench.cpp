// Composing papers on the 50,000-question bank, each beside the plain select of the candidate
// rows it reads: a 100-question smart paper (random picks, per-kind quotas) and a keyword paper
// (every stem of the subject deciphered and searched).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_core.h"
#include "papers/criteria_paper.h"
#include "papers/smart_paper.h"

namespace {

using namespace tavlen;

constexpr int kPaperQuestions = 100;
constexpr const char* kKeyword = "药";

struct Fixture : bench::BenchCore {
    Fixture() : BenchCore(std::make_unique<papers::SeededRandomSource>(42)) {
        subject =
            dbs.bank.QueryValue("SELECT 题型 FROM 题库表 ORDER BY 标识 LIMIT 1").value()->asText();
        // Quotas summing to 100 over the kinds of the bank.
        auto kinds = dbs.work.Query("SELECT ID FROM txsetb ORDER BY ID").value();
        const int each = kPaperQuestions / static_cast<int>(kinds.size());
        int left = kPaperQuestions;
        for (size_t i = 0; i < kinds.size(); ++i) {
            const int quota = i + 1 == kinds.size() ? left : each;
            left -= quota;
            bench::Require(dbs.work.Execute("UPDATE txsetb SET ts = ?, tf = '1' WHERE ID = ?",
                                            {std::to_string(quota), kinds[i][0]}),
                           "kind quota");
        }
        panel.subject = subject;
        panel.category = "章节练习";
        panel.randomPick = true;
        session.cardNumber = "card01";
    }

    // Removes the composed papers, so that every run starts from the same files.
    void Clear() {
        bench::Require(dbs.work.Execute("DELETE FROM 测试表"), "clearing the papers");
        bench::Require(dbs.work.Execute("DELETE FROM 试卷表"), "clearing the papers");
    }

    papers::PaperPanel panel;
    std::string subject;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_SmartPaper100(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        auto n = frmMain::SCSJ(f.ctx, f.panel);
        if (!n || *n != kPaperQuestions) state.SkipWithError("the paper was not composed");
        state.PauseTiming();
        f.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SmartPaper100)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The selects the smart paper reads its candidates with, one per included kind.
void BM_SmartPaperRawSelect(benchmark::State& state) {
    Fixture& f = Shared();
    const auto kinds = f.dbs.work.Query("SELECT tx FROM txsetb WHERE tf = '1'").value();
    for (auto _ : state) {
        size_t rows = 0;
        for (const auto& k : kinds)
            rows += papers::SubjectQuestions(f.ctx, f.subject, {}, "单多判 = ?", {k[0]})->size();
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_SmartPaperRawSelect)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_KeywordPaper(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        f.prompt.inputAnswers = {kKeyword};
        frmMain::XPButton8_Click(f.ctx, f.panel, f.root.codec());
        state.PauseTiming();
        if (f.session.composedPaperKey.empty()) state.SkipWithError("no keyword paper");
        f.session.composedPaperKey.clear();
        f.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeywordPaper)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The plain select of the subject's stems that the keyword paper searches (no deciphering).
void BM_KeywordPaperRawSelect(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        auto rows = f.dbs.bank.Query(std::string("SELECT ") + papers::kScratchColumns +
                                         ", 题目 FROM 题库表 WHERE 题型 = ? ORDER BY 题号, 标识",
                                     {f.subject});
        benchmark::DoNotOptimize(rows->size());
    }
}
BENCHMARK(BM_KeywordPaperRawSelect)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

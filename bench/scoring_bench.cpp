// Scoring a handed-in paper of 500 questions and writing its tables (zwb and the score row),
// on SQLCipher files in a temporary folder, the work file in the program's journal mode.
// Target: under 10 ms wall for BM_ScoreAndWriteTables.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench_require.h"
#include "common/database/databases.h"
#include "common/database/schema.h"
#include "papers/result_page.h"
#include "papers/right_wrong_table.h"
#include "papers/score_history.h"
#include "papers/scoring_pass.h"
#include "platform/db/database.h"
#include "support/temp_dir.h"

namespace {

using namespace tavlen;

// Builds a synthetic paper in two encrypted database files and times three stages on it: scoring
// plus table writes, scoring alone, and building the result and history pages. Each benchmark
// function makes its own fixture before its timing loop, so creating files and inserting rows is
// not measured. Iterations within one call share that fixture, and each therefore starts from
// whatever the previous one committed.
constexpr int kQuestions = 500;

// One question kind: the key goes into the bank and 测试表, while one of the three answers goes into
// 输入表 and the study rows.
struct Kind {
    const char* name;
    const char* key;
    const char* answers[3];  // right, wrong, empty cycle
};

// The number of kinds (7) shares no factor with the three answers, so any 21 consecutive questions
// cover every kind with every answer. Adding two kinds would make 9 and tie each kind to a single
// answer.
constexpr Kind kKinds[] = {
    {"单项选择题", "B", {"B", "C", ""}},
    {"多项选择题", "ABD", {"ABD", "AB", ""}},
    {"判断题", "T", {"A", "B", ""}},
    {"A1型题", "C", {"C", "D", ""}},
    {"A3型题", "A,BD,C", {"A,BD,C,,,,,,,,,,,,", "A,BD,E,,,,,,,,,,,,", ",,,,,,,,,,,,,,"}},
    {"B1型题", "A,B,C,D", {"A,B,C,D", "D,,C,", ""}},
    {"简答题", "", {"答案", "", ""}},
};

class Fixture {
  public:
    Fixture() {
        work.emplace(
            platform::db::Database::Open(dir.file("work.dat"), "workpass", {.create = true})
                .value());
        bank.emplace(
            platform::db::Database::Open(dir.file("bank.dat"), "bankpass", {.create = true})
                .value());
        bench::Require(work->Exec(common::schema::WorkDdl()), "work schema");
        // As the program opens it: commits keep the journal file.
        bench::Require(common::KeepJournal(*work), "journal mode");
        bench::Require(bank->Exec(common::schema::BankDdl()), "bank schema");
        // One transaction per file spares a commit for each inserted row.
        platform::db::Transaction tw(*work), tb(*bank);
        for (int i = 1; i <= kQuestions; ++i) {
            // For example, i = 1 picks kind 1 (多项选择题) and answer 1, so "AB" is stored against the
            // key "ABD".
            const Kind& k = kKinds[i % std::size(kKinds)];
            const std::string answer = k.answers[i % 3];
            // The same number links a question across both files: an integer in the bank, passed
            // as text to the work tables, running from 1001 to 1500.
            const std::string id = std::to_string(1000 + i);
            bench::Require(
                bank->Execute("INSERT INTO 题库表 (标识, 题型, 单多判, 正确项) VALUES (?, ?, ?, ?)",
                              {1000 + i, "药学专业知识一", k.name, k.key}),
                "fixture row");
            bench::Require(work->Execute("INSERT INTO 测试表 (题号, 题型, 单多判, 正确项, 卷号, "
                                         "标识) VALUES (?, ?, ?, ?, "
                                         "?, ?)",
                                         {i, "药学专业知识一", k.name, k.key, kPaper, id}),
                           "fixture row");
            bench::Require(work->Execute("INSERT INTO 输入表 (题号, 题型, 单多判, 正确项, 卷号, "
                                         "标识) VALUES (?, ?, ?, ?, "
                                         "?, ?)",
                                         {i, "药学专业知识一", k.name, answer, kPaper, id}),
                           "fixture row");
            // The card value must match the one given to RebuildRightWrongTable. The flag is "1"
            // when i divides by 7, which is exactly the 单项选择题 rows, 71 of the 500.
            bench::Require(
                work->Execute(
                    "INSERT INTO xjjhb (kh, km, bs, ksda, biaoji) VALUES ('card', ?, ?, ?, ?)",
                    {"药学专业知识一", id, answer, i % 7 == 0 ? "1" : "0"}),
                "fixture row");
        }
        bench::Require(tw.Commit(), "work rows");
        bench::Require(tb.Commit(), "bank rows");
    }

    static constexpr const char* kPaper = "药学专业知识一_类别_第一章_0_分类试卷";
    // Declared before the databases so that it is destroyed after them, once both files are
    // closed.
    testing::TempDir dir;
    std::optional<platform::db::Database> work, bank;
};

void BM_ScoreAndWriteTables(benchmark::State& state) {
    Fixture f;
    const papers::KindPoints points;
    for (auto _ : state) {
        // Scoring and both writes share one transaction, and its commit falls inside the timed
        // loop.
        platform::db::Transaction tx(*f.work);
        auto score = papers::PaperScoring(*f.work, Fixture::kPaper, points);
        auto zwb = papers::RebuildRightWrongTable(*f.work, *f.bank, "card", Fixture::kPaper);
        auto row = papers::AddScoreRow(*f.work, "药学专业知识一", "2026-12-17 10:00:00", *score);
        auto done = tx.Commit();
        if (!score || !zwb || !row || !done) state.SkipWithError("scoring failed");
        benchmark::DoNotOptimize(score->percent);
    }
}
// Wall time matters here because waiting for the disk does not show up in CPU time.
BENCHMARK(BM_ScoreAndWriteTables)->Unit(benchmark::kMillisecond)->UseRealTime();

// Repeats the scoring call without the writes, so the gap to the benchmark above shows what the
// tables and commit cost.
void BM_ScoringPassOnly(benchmark::State& state) {
    Fixture f;
    const papers::KindPoints points;
    for (auto _ : state) {
        auto score = papers::PaperScoring(*f.work, Fixture::kPaper, points);
        benchmark::DoNotOptimize(score->total);
    }
}
BENCHMARK(BM_ScoringPassOnly)->Unit(benchmark::kMillisecond);

void BM_ResultAndHistoryPages(benchmark::State& state) {
    Fixture f;
    const papers::KindPoints points;
    auto score = papers::PaperScoring(*f.work, Fixture::kPaper, points);
    // Fills the history before timing starts; the loop then only builds pages from this one score.
    for (int i = 0; i < 200; ++i) {
        (void)papers::AddScoreRow(*f.work, "药学专业知识一", "2026-12-17 10:00:00", *score);
    }
    const papers::ResultPageFacts facts{"第一章0", Fixture::kPaper, "2026-12-17", "10:00:00",
                                        "/opt/tavlen"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(papers::BuildResultPage(*score, facts));
        benchmark::DoNotOptimize(papers::BuildScoreHistoryPage(*f.work));
    }
}
BENCHMARK(BM_ResultAndHistoryPages)->Unit(benchmark::kMillisecond);

}  // namespace

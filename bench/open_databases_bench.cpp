// Opening the program folder's databases at start, on a generated bank of 50,000 questions:
// the whole opening as the program runs it (the bank keyed and checked beside the work file),
// and the bank's integrity check alone.
#include <benchmark/benchmark.h>

#include "bench_require.h"
#include "common/codec/bank_text.h"
#include "common/database/databases.h"
#include "mkbank/synthetic_bank.h"
#include "support/fake_ui.h"
#include "support/program_folder.h"

namespace {

using namespace tavlen;

constexpr int kBankQuestions = 50000;

// A program folder whose bank holds the generated questions, made once.
struct LargeFolder {
    testing::ProgramFolder folder;
    LargeFolder() {
        platform::db::Database bank = folder.OpenBank();
        const common::BankTextCodec codec(folder.edition());
        bench::Require(mkbank::WriteSyntheticBank(bank, codec, kBankQuestions), "bank");
    }
};

const testing::ProgramFolder& Folder() {
    static const LargeFolder large;
    return large.folder;
}

void BM_OpenDatabases(benchmark::State& state) {
    const testing::ProgramFolder& folder = Folder();
    testing::FakePrompt prompt;
    testing::FakeAppControl app;
    platform::log::Log log(folder.path(platform::log::kLogFileName));
    for (auto _ : state) {
        auto dbs = common::OpenDatabases(folder.appPath(), folder.edition(), prompt, log, app);
        if (!dbs) state.SkipWithError("the opening failed");
        benchmark::DoNotOptimize(dbs);
    }
}
BENCHMARK(BM_OpenDatabases)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BankQuickCheck(benchmark::State& state) {
    const testing::ProgramFolder& folder = Folder();
    for (auto _ : state) {
        platform::db::Database bank = folder.OpenBank();
        bench::Require(bank.QuickCheck(), "bank check");
    }
}
BENCHMARK(BM_BankQuickCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

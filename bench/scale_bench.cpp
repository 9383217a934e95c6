// How the costs of the operations that read a whole subject grow with the bank: the smart paper,
// the keyword paper, the study-progress report and the bank overview, each timed (median of its
// runs) on banks of 5,000, 50,000 and 200,000 questions built in the same run, then the ratio
// 200k / 5k. Targets: the smart paper at most 5 (only its index walk grows with the bank), the
// report and the overview at most 40 (linear in the bank). What the operations read from the bank
// is kept until the bank changes: the median run uses it, and the first run after a change,
// printed beside, reads it.
//   bench_scale [--bank-cache-mb N] [--only SIZE]
// N: the bank's page cache instead of the program's; SIZE: one bank size only (no ratios).
// The peak resident memory of each size's operations is printed beside its times.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pages/kind_settings_pages.h"
#include "papers/criteria_paper.h"
#include "papers/smart_paper.h"
#include "scaled_bank.h"
#include "shell/progress/study_progress.h"

namespace {

using namespace tavlen;
using Clock = std::chrono::steady_clock;

constexpr int kSizes[] = {5000, 50000, 200000};

// The times of runs of `work` in milliseconds: at least 3 runs and about a second in all.
struct Times {
    double first = 0;   // the first run
    double median = 0;  // the median run
};
Times TimeRuns(const std::function<void()>& work, const std::function<void()>& after = {}) {
    std::vector<double> ms;
    const auto begin = Clock::now();
    while (ms.size() < 3 || (Clock::now() - begin < std::chrono::seconds(1) && ms.size() < 50)) {
        const auto t0 = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (after) after();
    }
    const double first = ms.front();
    std::sort(ms.begin(), ms.end());
    return {first, ms[ms.size() / 2]};
}

// The process's peak resident set in MB since the last reset.
double PeakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    }
    return 0;
}
void ResetPeakRss() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Figures {
    std::map<std::string, double> ms;       // the median run
    std::map<std::string, double> firstMs;  // the first run after the bank changed
    double rssMb = 0;
};

Figures Measure(int questions, int cacheMb) {
    bench::ScaledBank b(questions);
    if (cacheMb > 0)
        bench::Require(b.dbs.bank.Exec("PRAGMA cache_size = -" + std::to_string(cacheMb * 1024)),
                       "cache size");
    Figures f;
    // Each operation starts with nothing kept from the bank, as after the bank changed.
    const auto time = [&](const char* op, const std::function<void()>& work,
                          const std::function<void()>& after = {}) {
        b.dbs.bankMemo = {};
        const Times t = TimeRuns(work, after);
        f.ms[op] = t.median;
        f.firstMs[op] = t.first;
    };
    ResetPeakRss();
    time(
        "smart paper",
        [&] {
            auto n = papers::SCSJ(b.ctx, b.panel);
            if (!n || *n != bench::kPaperQuestions) throw std::runtime_error("no smart paper");
        },
        [&] { b.Clear(); });
    time(
        "keyword paper",
        [&] {
            b.prompt.inputAnswers = {bench::kKeyword};
            papers::XPButton8_Click(b.ctx, b.panel, b.root.codec());
            if (b.session.composedPaperKey.empty()) throw std::runtime_error("no keyword paper");
        },
        [&] {
            b.session.composedPaperKey.clear();
            b.Clear();
        });
    time("progress report", [&] {
        auto r = shell::ComputeStudyProgress(b.dbs.bank, b.dbs.bankMemo, b.dbs.work, b.subject);
        if (!r || r->rows.empty()) throw std::runtime_error("no progress report");
    });
    time("bank overview", [&] {
        if (pages::TkgkdispPage(b.ctx).empty()) throw std::runtime_error("no overview");
    });
    f.rssMb = PeakRssMb();
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    int cacheMb = 0, only = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--bank-cache-mb") cacheMb = std::atoi(argv[i + 1]);
        if (std::string(argv[i]) == "--only") only = std::atoi(argv[i + 1]);
    }
    try {
        std::map<int, Figures> bySize;
        for (int n : kSizes) {
            if (only && n != only) continue;
            const auto t0 = Clock::now();
            bySize[n] = Measure(n, cacheMb);
            std::fprintf(stderr, "%d questions: built and measured in %.0f s\n", n,
                         std::chrono::duration<double>(Clock::now() - t0).count());
        }
        const char* const ops[] = {"smart paper", "keyword paper", "progress report",
                                   "bank overview"};
        if (only) {
            std::printf("%-16s %10s %10s\n", "operation (ms)", "again", "first");
            for (const char* op : ops)
                std::printf("%-16s %10.2f %10.2f\n", op, bySize[only].ms[op],
                            bySize[only].firstMs[op]);
            std::printf("peak RSS %.0f MB\n", bySize[only].rssMb);
            return 0;
        }
        std::printf("bank page cache: %s\n", cacheMb > 0
                                                 ? (std::to_string(cacheMb) + " MB (told)").c_str()
                                                 : "the program's");
        // The keyword paper deciphers every stem of the subject: linear, no ratio target (its
        // target is beside its raw select, in bench_compose).
        const std::map<std::string, std::string> targets = {{"smart paper", "5"},
                                                            {"keyword paper", "-"},
                                                            {"progress report", "40"},
                                                            {"bank overview", "40"}};
        const auto table = [&](const char* title, const auto& figures) {
            std::printf("%-16s %10s %10s %10s %9s %7s\n", title, "5,000", "50,000", "200,000",
                        "200k/5k", "target");
            for (const char* op : ops) {
                const double small = figures(5000).at(op), big = figures(200000).at(op);
                std::printf("%-16s %10.2f %10.2f %10.2f %9.1f %7s\n", op, small,
                            figures(50000).at(op), big, big / small, targets.at(op).c_str());
            }
        };
        table(
            "operation (ms)", [&](int n) -> const auto& { return bySize[n].ms; });
        // What is read from the bank is kept until it changes; the first run after a change reads
        // the subject whole (growing with it, the index walks beyond the processor's caches).
        std::printf("\nthe first run after the bank changed:\n");
        table(
            "operation (ms)", [&](int n) -> const auto& { return bySize[n].firstMs; });
        std::printf("\n%-16s %10.0f %10.0f %10.0f\n", "peak RSS (MB)", bySize[5000].rssMb,
                    bySize[50000].rssMb, bySize[200000].rssMb);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scale benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}

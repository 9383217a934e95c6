// mkbank <programDir> [--source <dataDir>] [--synthetic N] [--legacy-history]
// Lays out the databases of a program folder's dll/ from the plain sources under <dataDir>
// (bank/, info/), with the passwords and codec settings of <programDir>/edition.ini.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "mkbank/program_databases.h"

namespace {

// Returning 2 lets a bad command line end in `return Usage()`, apart from the 1 that main gives
// for a failed build.
int Usage() {
    std::fprintf(
        stderr,
        "usage: mkbank <programDir> [--source <dataDir>] [--synthetic N] [--legacy-history]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tavlen::mkbank::BuildOptions options;
    // The build sets this default folder. A `--source` overrides it, and the last one given wins.
    options.sourceDir = TAVLEN_DATA_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that stands last, with no value after it, fails the `i + 1 < argc` test. It
        // then falls through to the final branch, because the positional branch refuses anything
        // starting with "--".
        if (arg == "--source" && i + 1 < argc) {
            options.sourceDir = argv[++i];
        } else if (arg == "--synthetic" && i + 1 < argc) {
            const std::string_view n = argv[++i];
            std::int64_t count = 0;
            const auto r = std::from_chars(n.data(), n.data() + n.size(), count);
            // from_chars stops at the first character that is no digit, so the end pointer must be
            // checked too: "12x" parses as 12 but is refused. Numbers too large for 64 bits, zero
            // and negatives also end in the usage text.
            if (r.ec != std::errc() || r.ptr != n.data() + n.size() || count <= 0) return Usage();
            options.synthetic = count;
        } else if (arg == "--legacy-history") {
            options.legacyHistory = true;
        } else if (!arg.starts_with("--") && options.programDir.empty()) {
            // Only the first plain argument is taken. A second one finds programDir filled and
            // ends in the usage text.
            options.programDir = argv[i];
        } else {
            return Usage();
        }
    }
    if (options.programDir.empty()) return Usage();

    auto report = tavlen::mkbank::BuildProgramDatabases(options);
    if (!report) {
        std::fprintf(stderr, "mkbank: %s\n", report.error().c_str());
        return 1;
    }
    std::printf(
        "mkbank: %lld questions, %lld sub-questions, %lld information entries, "
        "%lld guide entries%s\n",
        static_cast<long long>(report->questions), static_cast<long long>(report->subQuestions),
        static_cast<long long>(report->infoEntries), static_cast<long long>(report->guideEntries),
        report->workCreated ? "; work database created" : "; work database kept");
    return 0;
}

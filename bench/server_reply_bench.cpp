// Reading hostile server replies: a predicted-paper reply of 4 MB of "<br>" (target: under 1 s)
// and a bank text of 512 KB of line breaks split at its picture marks.
#include <benchmark/benchmark.h>

#include <string>

#include "online/predicted/predicted_paper_xml.h"
#include "pages/picture_marks.h"

namespace tavlen {
namespace {

std::string BreaksReply(size_t bytes) {
    std::string body = "<DataPool><Total>1</Total><_1><bs>1</bs><tm>";
    for (size_t i = 0; i < bytes / 4; ++i) body += "<br>";
    return body + "</tm></_1></DataPool>";
}

void BM_PredictedReplyOfBreaks(benchmark::State& state) {
    const std::string body = BreaksReply(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        auto paper = online::ReadPredictedPaper(body);
        if (!paper || !*paper) state.SkipWithError("the reply was not read");
        benchmark::DoNotOptimize(paper);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_PredictedReplyOfBreaks)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void BM_SplitTextOfLineBreaks(benchmark::State& state) {
    std::string text = "[a.gif]";
    text += std::string(static_cast<size_t>(state.range(0)), '\n');
    text += "[b.gif]";
    for (auto _ : state) benchmark::DoNotOptimize(pages::SplitImageMarkup(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SplitTextOfLineBreaks)->Arg(512 << 10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlen

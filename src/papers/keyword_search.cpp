#include "papers/keyword_search.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "common/util/ordered_pipeline.h"

namespace tavlen::papers {
namespace {

// The stems of a chunk of rows, end to end in one buffer: no allocation per row.
struct Stems {
    std::string bytes;
    std::vector<std::size_t> ends;
};

// What the calling thread keeps of a chunk's rows while its stems are searched.
struct ChunkRows {
    std::vector<std::int64_t> ids;
    std::vector<std::uint32_t> kinds;     // in names
    std::vector<std::uint32_t> chapters;  // in names
};

// The distinct kind and chapter texts met, each kept once.
class Names {
  public:
    std::uint32_t Of(std::string_view text) {
        if (auto it = index_.find(text); it != index_.end()) return it->second;
        const auto n = static_cast<std::uint32_t>(texts_.size());
        texts_.emplace_back(text);
        index_.emplace(std::string(text), n);
        return n;
    }
    std::string_view operator[](std::uint32_t n) const { return texts_[n]; }

  private:
    std::map<std::string, std::uint32_t, std::less<>> index_;
    std::deque<std::string> texts_;
};

}  // namespace

unsigned KeywordSearchThreads(std::int64_t rows) {
    return rows < kKeywordThreadedRows ? 1 : common::WorkerThreads();
}

Status ForEachKeywordHit(platform::db::Statement& rows, const common::BankTextCodec& codec,
                         std::string_view keyword, unsigned threads,
                         const std::function<bool(const KeywordHit&)>& hit) {
    // One codec serves every thread: Decode changes nothing in it, and the text converters it
    // reaches are per thread. A chunk's result is where its hits lie in it.
    common::OrderedPipeline<Stems, std::vector<std::size_t>> pipeline(threads, [&](Stems& chunk) {
        std::vector<std::size_t> found;
        std::size_t begin = 0;
        for (std::size_t i = 0; i < chunk.ends.size(); ++i) {
            const std::string_view stem(chunk.bytes.data() + begin, chunk.ends[i] - begin);
            if (codec.Decode(stem).find(keyword) != std::string::npos) found.push_back(i);
            begin = chunk.ends[i];
        }
        return found;
    });
    Names names;
    std::deque<ChunkRows> waiting;  // the rows of the chunks pushed and not taken, in order
    // Hands over the hits of the chunks done (every pushed one when wait); false once told to
    // stop.
    const auto handOver = [&](bool wait) {
        while (auto found = pipeline.Take(wait)) {
            const ChunkRows chunk = std::move(waiting.front());
            waiting.pop_front();
            for (std::size_t i : *found) {
                if (!hit({chunk.ids[i], names[chunk.kinds[i]], names[chunk.chapters[i]]}))
                    return false;
            }
        }
        return true;
    };
    Stems stems;
    ChunkRows chunk;
    std::string scratch;
    while (rows.Step()) {
        chunk.ids.push_back(rows.ColumnInt(0));
        chunk.kinds.push_back(names.Of(rows.ColumnText(1, scratch)));
        chunk.chapters.push_back(names.Of(rows.ColumnText(2, scratch)));
        stems.bytes.append(rows.ColumnText(3, scratch));
        stems.ends.push_back(stems.bytes.size());
        if (stems.ends.size() < kKeywordChunkRows) continue;
        waiting.push_back(std::move(chunk));
        pipeline.Push(std::move(stems));
        chunk = {};
        stems = {};
        if (!handOver(false)) return Ok();
    }
    if (!rows.error().empty()) return Error{rows.error()};
    if (!stems.ends.empty()) {
        waiting.push_back(std::move(chunk));
        pipeline.Push(std::move(stems));
    }
    handOver(true);
    return Ok();
}

}  // namespace tavlen::papers

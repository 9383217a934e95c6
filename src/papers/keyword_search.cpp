#include "papers/keyword_search.h"

#include "common/util/ordered_chunks.h"

namespace tavlen::papers {

void ForEachKeywordHit(const std::vector<platform::db::Row>& rows, std::size_t stemColumn,
                       const common::BankTextCodec& codec, std::string_view keyword,
                       unsigned threads, const std::function<bool(std::size_t)>& hit) {
    const common::ChunkPlan plan{.items = rows.size(),
                                 .chunkSize = kKeywordChunkRows,
                                 .threads = rows.size() < kKeywordThreadedRows ? 1 : threads};
    // One codec serves every thread: Decode changes nothing in it, and the text converters it
    // reaches are per thread.
    common::RunOrderedChunks(
        plan,
        [&](std::size_t begin, std::size_t end) {
            std::vector<std::size_t> found;
            for (std::size_t i = begin; i < end; ++i)
                if (codec.Decode(rows[i][stemColumn]).find(keyword) != std::string::npos)
                    found.push_back(i);
            return found;
        },
        [&](const std::vector<std::size_t>& found) {
            for (std::size_t i : found)
                if (!hit(i)) return false;
            return true;
        });
}

}  // namespace tavlen::papers

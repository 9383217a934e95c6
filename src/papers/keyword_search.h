#pragma once
// The search of the keyword paper: the rows whose enciphered stem, deciphered, holds a keyword
// (plain, case-sensitive). Large row sets are deciphered on several threads, a chunk of rows at
// a time, and the hits are handed over in row order, as a search row after row finds them.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "common/codec/bank_text.h"
#include "platform/db/database.h"

namespace tavlen::papers {

// Rows deciphered by one chunk of work.
inline constexpr std::size_t kKeywordChunkRows = 64;
// Fewer rows than this are searched on the calling thread: starting threads would cost more
// than it saves (BM_KeywordSearch: 256 stems take about 2 ms on one thread, under 1 ms on
// eight; 128 stems are one chunk).
inline constexpr std::size_t kKeywordThreadedRows = 256;

// Calls hit(i) on the calling thread for every row i whose stem (column stemColumn) holds
// keyword, in row order, until hit returns false. `threads` is the most threads to use; fewer
// rows than kKeywordThreadedRows use one. Throws what deciphering or starting a thread throws.
void ForEachKeywordHit(const std::vector<platform::db::Row>& rows, std::size_t stemColumn,
                       const common::BankTextCodec& codec, std::string_view keyword,
                       unsigned threads, const std::function<bool(std::size_t)>& hit);

}  // namespace tavlen::papers

#pragma once
// The search of the keyword paper: the questions whose enciphered stem, deciphered, holds a
// keyword (plain, case-sensitive). The rows are read on the calling thread while earlier ones
// are deciphered on several threads, a chunk of rows at a time; the hits are handed over in row
// order, as a search row after row finds them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "common/codec/bank_text.h"
#include "platform/db/database.h"

namespace tavlen::papers {

// Rows deciphered by one chunk of work.
inline constexpr std::size_t kKeywordChunkRows = 64;
// Fewer rows than this are searched on the calling thread: starting threads would cost more
// than it saves (BM_KeywordSearch: eight threads and one are even at 256 to 512 stems; at 1,024
// eight take 0.55-0.9 of one, at 2,500 about 0.4).
inline constexpr std::int64_t kKeywordThreadedRows = 512;

// The threads to search that many rows on.
unsigned KeywordSearchThreads(std::int64_t rows);

// A question whose stem holds the keyword (the views are valid during the call only).
struct KeywordHit {
    std::int64_t id = 0;       // 标识
    std::string_view kind;     // 单多判
    std::string_view chapter;  // 章节
};

// Steps `rows` (标识, 单多判, 章节 and the enciphered stem 题目, in that order) to the end and
// calls hit on the calling thread for every row whose stem holds keyword, in the statement's
// order, until hit returns false. An error of the statement is the error; what deciphering or
// starting a thread throws is thrown.
Status ForEachKeywordHit(platform::db::Statement& rows, const common::BankTextCodec& codec,
                         std::string_view keyword, unsigned threads,
                         const std::function<bool(const KeywordHit&)>& hit);

// The statement's text for ForEachKeywordHit over a subject's questions in 题号 order (the
// subject bound as its one parameter).
inline constexpr const char* kKeywordRowsSql =
    "SELECT 标识, 单多判, 章节, 题目 FROM 题库表 WHERE 题型 = ? ORDER BY 题号, 标识";

}  // namespace tavlen::papers

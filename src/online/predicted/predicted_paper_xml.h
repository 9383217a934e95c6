#pragma once
// The reply of the predicted-paper script: a DataPool document with Total and one element per
// question ("_1" .. "_" + Total), read into bank rows.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/codec/bank_row_writer.h"
#include "platform/result.h"

namespace tavlen::online {

// The text a missing field reads as.
inline constexpr const char* kMissingField = "???";

// The largest reply taken: a chapter's questions fit many times over.
inline constexpr std::size_t kMaxPredictedPaperBytes = 16 * 1024 * 1024;
// The deepest element nesting taken (the questions' fields lie three deep).
inline constexpr int kMaxPredictedPaperDepth = 32;

// The body converted from GBK, every "<br>" replaced by "hchchc", read as a document. A body
// over kMaxPredictedPaperBytes, or nested deeper than kMaxPredictedPaperDepth, is an error.
// nullopt: the reply is no document with a DataPool root (nothing is to change). An error:
// Total is not a number, or a question it counts is missing or unusable (its id not a number).
// Otherwise the questions in order, texts unescaped, ready to be written.
Result<std::optional<std::vector<common::BankQuestion>>> ReadPredictedPaper(
    std::string_view gbkBody);

}  // namespace tavlen::online

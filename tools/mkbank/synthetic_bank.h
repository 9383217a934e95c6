#pragma once
// A large generated bank for benchmarks: the demo's two subjects, three categories of ten
// chapters each, every kind of question in realistic proportions and text lengths, compound
// questions with their sub-questions. The same count and seed give the same rows.
#include <cstdint>

#include "common/codec/bank_text.h"
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::mkbank {

struct SyntheticCounts {
    std::int64_t questions = 0;
    std::int64_t subQuestions = 0;
};

// Writes count questions into 题库表 and their sub-questions into tklrzb, in one transaction.
Result<SyntheticCounts> WriteSyntheticBank(platform::db::Database& bank,
                                           const common::BankTextCodec& codec, std::int64_t count,
                                           std::uint32_t seed = 1);

}  // namespace tavlen::mkbank

#pragma once
// The demo question bank in plain text (data/bank):
//   kinds.txt      one line per question kind: "<ID> <kind> <客观题|主观题> <序列>"
//   *.txt (others) questions in tagged lines, read in file-name order:
//     科目 <subject>             类别 <category>           章节 <zjid> <chapter>
//     题 <kind>                  starts a question of the current subject, category, chapter
//     子 <kind>                  starts a sub-question of the current compound question
//     干 <stem>   A..E <option>  答 <key>   析 <explanation>   页 <page>
// Ids are given in order: questions from kFirstQuestionId, sub-questions from kFirstSubId;
// 题号 runs from 1 over the whole bank. The key of a compound question is made from its
// sub-questions' keys joined by ",".
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/codec/bank_row_writer.h"
#include "platform/result.h"

namespace tavlen::mkbank {

inline constexpr std::int64_t kFirstQuestionId = 10001;
inline constexpr std::int64_t kFirstSubId = 80001;
inline constexpr const char* kEnteredOn = "2012-03-15 09:30:00";

struct SourceKind {
    std::int64_t id = 0;
    std::string name;
    std::string kindClass;  // 客观题 or 主观题
    std::int64_t order = 0;
};

struct SourceQuestion {
    common::BankQuestion row;
    std::vector<common::BankQuestion> subs;
};

struct BankSource {
    std::vector<SourceKind> kinds;
    std::vector<SourceQuestion> questions;
};

// The kinds whose questions hold sub-questions.
bool IsCompoundKind(std::string_view kind);

Result<std::vector<SourceKind>> ParseKinds(std::string_view text, const std::string& fileName);
// Parses one question file, appending to bank (whose kinds must be read first). Every fault is
// reported with its file and line.
Status ParseQuestions(std::string_view text, const std::string& fileName, BankSource& bank);
// Reads kinds.txt and every other *.txt of the folder.
Result<BankSource> ReadBankSource(const std::filesystem::path& bankDir);

}  // namespace tavlen::mkbank

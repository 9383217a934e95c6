#pragma once
// Writes question rows into a bank database from plain texts: the six texts enciphered as
// BLOBs, the integrity tag computed from the row as stored. The statements are prepared once.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/codec/bank_text.h"
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::common {

// One row of 题库表, or of tklrzb (parentId set), in plain text. An absent optional is NULL.
struct BankQuestion {
    std::int64_t id = 0;                   // 标识
    std::int64_t parentId = 0;             // 父标识 (sub-questions only)
    std::optional<std::int64_t> number{};  // 题号; the id when absent
    std::string subject{};                 // 题型
    std::string kind{};                    // 单多判
    std::string category{};                // 类别
    std::optional<std::string> chapter{};  // 章节
    std::optional<std::int64_t> zjid{};
    std::string stem{};                                   // 题目
    std::array<std::optional<std::string>, 5> options{};  // 选项A..选项E
    std::optional<std::string> key{};                     // 正确项
    std::optional<std::string> explanation{};             // 答案解释
    std::optional<std::int64_t> page{};                   // 页码
    std::optional<std::string> enteredOn{};               // 输入日期
    std::optional<std::string> stars = "0";               // 星级
    std::optional<std::string> essential = "0";           // 精华
    std::optional<std::int64_t> wrongCount = 0;           // 错次
    std::optional<std::int64_t> rightCount = 0;           // 对次
    std::optional<std::string> subclass{};                // 子类
    std::optional<std::string> kind2{};                   // 题型2
};

class BankRowWriter {
  public:
    // The database must outlive the writer.
    static Result<BankRowWriter> Create(platform::db::Database& bank, const BankTextCodec& codec);

    // Inserts into 题库表.
    Status AddQuestion(const BankQuestion& q);
    // Inserts into tklrzb (父标识 = q.parentId; the tag is keyed by the sub-question's own id).
    Status AddSubQuestion(const BankQuestion& q);
    // Inserts into tklrtxb.
    Status AddKind(std::int64_t id, const std::string& name, const std::string& kindClass,
                   std::int64_t order);

  private:
    BankRowWriter(const BankTextCodec& codec, platform::db::Statement question,
                  platform::db::Statement sub, platform::db::Statement kind)
        : codec_(&codec),
          question_(std::move(question)),
          sub_(std::move(sub)),
          kind_(std::move(kind)) {}
    Status Run(platform::db::Statement& st, const platform::db::Params& params);

    const BankTextCodec* codec_;
    platform::db::Statement question_;
    platform::db::Statement sub_;
    platform::db::Statement kind_;
};

}  // namespace tavlen::common

#pragma once
// Short fixtures for bank tests: plain questions and sub-questions in, enciphered rows out.
//   BankBuilder b(bank, edition);
//   auto id = b.Add({.kind = "单项选择题", .stem = "...", .options = {"A", "B"}, .key = "A"});
//   b.AddSub(id, {.stem = "...", .key = "B"});
// Fields left at their defaults get the values below; a failed insert is a test failure.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/codec/bank_row_writer.h"
#include "common/codec/bank_text.h"
#include "platform/db/database.h"

namespace tavlen::testing {

struct TestQuestion {
    std::int64_t id = 0;  // 0: the next id of the builder (1, 2, ... above the largest used)
    std::optional<std::int64_t> number{};  // 题号; the id when absent
    std::string subject = "药学专业知识一";
    std::string kind = "单项选择题";
    std::string category = "章节练习";
    std::optional<std::string> chapter = "第一章";
    std::optional<std::int64_t> zjid = 1;
    std::string stem = "题干";
    // 选项A.. in order; the options not given are NULL.
    std::vector<std::optional<std::string>> options = {"甲", "乙", "丙", "丁"};
    std::optional<std::string> key = "A";
    std::optional<std::string> explanation = "解析";
    std::optional<std::int64_t> page{};
    std::optional<std::string> enteredOn = "2012-01-01 00:00:00";
    std::optional<std::string> stars = "0";
    std::optional<std::string> essential = "0";
    std::optional<std::int64_t> wrongCount = 0;
    std::optional<std::int64_t> rightCount = 0;
};

class BankBuilder {
  public:
    // Codec from the edition (its bank key, codec shift and cipher variant).
    BankBuilder(platform::db::Database& bank, const common::EditionProfile& edition);
    BankBuilder(platform::db::Database& bank, const common::BankTextCodec& codec);
    ~BankBuilder();

    // Adds a 题库表 row; returns its id.
    std::int64_t Add(const TestQuestion& q);
    // Adds a tklrzb row under parentId; subject, category, chapter and zjid are taken from the
    // parent row when the bank has it.
    std::int64_t AddSub(std::int64_t parentId, const TestQuestion& q);
    // Adds a tklrtxb row.
    void AddKind(std::int64_t id, const std::string& name, const std::string& kindClass,
                 std::int64_t order);

    const common::BankTextCodec& codec() const { return *codec_; }

  private:
    std::int64_t NextId(std::int64_t wanted);
    common::BankQuestion ToRow(const TestQuestion& q, std::int64_t id) const;

    platform::db::Database& bank_;
    std::unique_ptr<common::BankTextCodec> ownCodec_;
    const common::BankTextCodec* codec_;
    std::optional<common::BankRowWriter> writer_;
    std::int64_t lastId_ = 0;
};

}  // namespace tavlen::testing

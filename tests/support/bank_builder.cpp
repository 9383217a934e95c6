/*
 * Writes test questions into a bank through a BankRowWriter, which is given the codec for their
 * text. Both constructors try to create that writer, and a failure there is reported as a test
 * failure and leaves it empty. The adding methods then insert nothing, but Add and AddSub still
 * return ids, so a test can run on to its own expectations. Questions and sub-questions draw their
 * ids from one shared counter.
 */
#include "support/bank_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavlen::testing {

// The codec is owned here and codec_ points at it, which relies on ownCodec_ being declared before
// codec_.
BankBuilder::BankBuilder(platform::db::Database& bank, const common::EditionProfile& edition)
    : bank_(bank),
      ownCodec_(std::make_unique<common::BankTextCodec>(edition)),
      codec_(ownCodec_.get()) {
    auto writer = common::BankRowWriter::Create(bank_, *codec_);
    if (!writer)
        ADD_FAILURE() << "bank builder: " << writer.error();
    else
        writer_.emplace(std::move(*writer));
}

// The codec belongs to the caller and must outlive the builder.
BankBuilder::BankBuilder(platform::db::Database& bank, const common::BankTextCodec& codec)
    : bank_(bank), codec_(&codec) {
    auto writer = common::BankRowWriter::Create(bank_, *codec_);
    if (!writer)
        ADD_FAILURE() << "bank builder: " << writer.error();
    else
        writer_.emplace(std::move(*writer));
}

BankBuilder::~BankBuilder() = default;

std::int64_t BankBuilder::NextId(std::int64_t wanted) {
    // Zero asks for the next id. After 5, a zero gives 6; a wanted 10 moves the counter so that
    // the next is 11; a wanted 3 is then used as it is, and the counter stays at 10.
    const std::int64_t id = wanted != 0 ? wanted : lastId_ + 1;
    lastId_ = std::max(lastId_, id);
    return id;
}

common::BankQuestion BankBuilder::ToRow(const TestQuestion& q, std::int64_t id) const {
    common::BankQuestion row;
    row.id = id;
    row.number = q.number;
    row.subject = q.subject;
    row.kind = q.kind;
    row.category = q.category;
    row.chapter = q.chapter;
    row.zjid = q.zjid;
    row.stem = q.stem;
    // Stops at the shorter list: options beyond the row's slots are dropped, and slots without an
    // option keep their default.
    for (size_t i = 0; i < row.options.size() && i < q.options.size(); ++i)
        row.options[i] = q.options[i];
    row.key = q.key;
    row.explanation = q.explanation;
    row.page = q.page;
    row.enteredOn = q.enteredOn;
    row.stars = q.stars;
    row.essential = q.essential;
    row.wrongCount = q.wrongCount;
    row.rightCount = q.rightCount;
    return row;
}

std::int64_t BankBuilder::Add(const TestQuestion& q) {
    const std::int64_t id = NextId(q.id);
    if (!writer_) return id;
    const Status s = writer_->AddQuestion(ToRow(q, id));
    if (!s) ADD_FAILURE() << "bank builder: question " << id << ": " << s.error();
    return id;
}

std::int64_t BankBuilder::AddSub(std::int64_t parentId, const TestQuestion& q) {
    const std::int64_t id = NextId(q.id);
    if (!writer_) return id;
    common::BankQuestion row = ToRow(q, id);
    row.parentId = parentId;
    auto parent =
        bank_.Query("SELECT 题型, 类别, 章节, zjid FROM 题库表 WHERE 标识 = ?", {parentId});
    // With a parent found, its values replace those of the fixture; if the query fails or returns
    // no row, the fixture's own values stay.
    if (parent && !parent->empty()) {
        const platform::db::Row& p = parent->front();
        row.subject = p["题型"].asText();
        row.category = p["类别"].asText();
        // NULL is passed on as absent, so that it does not turn into an empty text or a zero in
        // the sub-question.
        row.chapter = p["章节"].isNull() ? std::nullopt : std::optional(p["章节"].asText());
        row.zjid = p["zjid"].isNull() ? std::nullopt : std::optional(p["zjid"].asInt());
    }
    const Status s = writer_->AddSubQuestion(row);
    if (!s) ADD_FAILURE() << "bank builder: sub-question " << id << ": " << s.error();
    return id;
}

void BankBuilder::AddKind(std::int64_t id, const std::string& name, const std::string& kindClass,
                          std::int64_t order) {
    if (!writer_) return;
    const Status s = writer_->AddKind(id, name, kindClass, order);
    if (!s) ADD_FAILURE() << "bank builder: kind " << name << ": " << s.error();
}

}  // namespace tavlen::testing

/*
 * Keeps the results of bank queries in maps keyed by query or subject, all valid for one content
 * stamp. Every public read first passes through Refresh, directly or by way of Count, and only
 * then looks in its map, so an entry from before a change is not returned. A miss reads the bank
 * and stores the result; a failed read stores nothing. Lists are handed out as shared pointers to
 * const data, so a caller's list outlives the clearing of the map.
 */
#include "common/database/bank_memo.h"

#include <bit>
#include <utility>

namespace tavlen::common {
namespace {

// Bounds on what is kept: beyond them the oldest kind of entry is dropped whole. Two million ids
// (16 MB) hold the pick lists of every kind of several subjects of a 200,000-question bank.
constexpr std::size_t kMaxKeptIds = 2'000'000;
// A map that has reached its limit is emptied before the next insert, so it never holds more
// entries than this.
constexpr std::size_t kMaxCounts = 4096;
constexpr std::size_t kMaxSubjects = 16;

// The query and its parameters, each parameter told apart by its type and exact bytes.
std::string KeyOf(const std::string& sql, const platform::db::Params& params) {
    std::string key = sql;
    for (const platform::db::Value& v : params) {
        // The separator, type digit and byte length keep neighbouring parameters apart: the text
        // "ab" adds 0x1F, its type digit and "2:ab", so bytes inside a text cannot pass for the
        // start of the next parameter.
        key += '\x1f';
        key += static_cast<char>('0' + static_cast<int>(v.type()));
        switch (v.type()) {
            case platform::db::Value::Type::Null:
                break;
            case platform::db::Value::Type::Integer:
                key += std::to_string(v.asInt());
                break;
            case platform::db::Value::Type::Real:
                // The bit pattern is exact where a decimal form could round two different numbers
                // to one key.
                key += std::to_string(std::bit_cast<std::uint64_t>(v.asReal()));
                break;
            case platform::db::Value::Type::Text:
            case platform::db::Value::Type::Blob:
                key += std::to_string(v.bytes().size()) + ':' + v.bytes();
                break;
        }
    }
    return key;
}

}  // namespace

Status BankMemo::Refresh(platform::db::Database& bank) {
    auto now = bank.Stamp();
    // A stamp that cannot be read also goes on to the clearing below, since nothing kept can then
    // be shown to be current.
    if (now && *now == stamp_) return Ok();
    counts_.clear();
    idLists_.clear();
    keptIds_ = 0;
    subjectKeys_.clear();
    if (!now) {
        stamp_ = {};
        return Error{now.error()};
    }
    stamp_ = *now;
    return Ok();
}

Result<std::int64_t> BankMemo::Count(platform::db::Database& bank, const std::string& sql,
                                     const platform::db::Params& params) {
    TRY(Refresh(bank));
    std::string key = KeyOf(sql, params);
    if (auto it = counts_.find(key); it != counts_.end()) return it->second;
    auto value = bank.QueryValue(sql, params);
    if (!value) return Error{value.error()};
    // A query that gives no row counts as 0, and that 0 is kept like any other count.
    const std::int64_t n = *value ? (*value)->asInt() : 0;
    if (counts_.size() >= kMaxCounts) counts_.clear();
    counts_.emplace(std::move(key), n);
    return n;
}

Result<std::shared_ptr<const BankMemo::Ids>> BankMemo::IdList(platform::db::Database& bank,
                                                              const std::string& sql,
                                                              const platform::db::Params& params) {
    TRY(Refresh(bank));
    std::string key = KeyOf(sql, params);
    if (auto it = idLists_.find(key); it != idLists_.end()) return it->second;
    auto st = bank.Prepare(sql);
    if (!st) return Error{st.error()};
    st->BindAll(params);
    auto ids = std::make_shared<Ids>();
    while (st->Step()) ids->push_back(st->ColumnInt(0));
    // Step ends the loop on an error as well as after the last row, so this test must come before
    // the list is kept.
    if (!st->error().empty()) return Error{st->error()};
    // With 1,900,000 ids kept, a list of 200,000 would pass the limit, so the map is emptied and
    // keptIds_ restarts at 200,000. A single list above the limit is still kept, alone.
    if (keptIds_ + ids->size() > kMaxKeptIds) {
        idLists_.clear();
        keptIds_ = 0;
    }
    keptIds_ += ids->size();
    // The map takes its copy of the pointer here, before the return below moves ids away.
    idLists_.emplace(std::move(key), ids);
    return std::shared_ptr<const Ids>(std::move(ids));
}

Result<std::int64_t> BankMemo::SubjectCount(platform::db::Database& bank,
                                            const std::string& subject) {
    return Count(bank, "SELECT count(*) FROM 题库表 WHERE 题型 = ?", {subject});
}

Result<std::shared_ptr<const SubjectQuestionKeys>> BankMemo::SubjectKeys(
    platform::db::Database& bank, const std::string& subject, const ReadProgress& progress) {
    // Must run before the lookup: it drops outdated keys through Refresh and also supplies the
    // number of questions for the read.
    auto questions = SubjectCount(bank, subject);
    if (!questions) return Error{questions.error()};
    if (auto it = subjectKeys_.find(subject); it != subjectKeys_.end()) return it->second;
    auto read = ReadSubjectQuestionKeys(bank, subject, *questions, progress);
    if (!read) return Error{read.error()};
    if (subjectKeys_.size() >= kMaxSubjects) subjectKeys_.clear();
    auto keys = std::make_shared<const SubjectQuestionKeys>(std::move(read).value());
    subjectKeys_.emplace(subject, keys);
    return keys;
}

}  // namespace tavlen::common

// The stores' reads on a file whose tables are there but empty, and on one whose tables cannot
// be read: no row is an answer (nothing, 0, ""), a failed read is an error, never "no row".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/database/bank_store.h"
#include "common/database/schema.h"
#include "papers/answer_sheet.h"
#include "papers/paper_tables.h"
#include "papers/study_records.h"
#include "support/temp_dir.h"

namespace tavlen {
namespace {

using testing::TempDir;

// One read of a store: true when it answered, with whether the answer was "none".
struct Read {
    const char* what;
    // Each reader gets both databases so that one loop can drive them all; a reader leaves the one
    // it does not need unnamed.
    std::function<Result<bool>(platform::db::Database& bank, platform::db::Database& work)> none;
};

// Separates the two layers of a read: the outer Result says whether the query worked, the inner
// optional whether it found a row. A failure is passed on as an error, so it cannot be taken for
// true.
template <typename T>
Result<bool> NoRow(Result<std::optional<T>> r) {
    if (!r) return Error{r.error()};
    return !r->has_value();
}

// The same for counting reads, where 0 is the answer for no rows.
Result<bool> Zero(Result<std::int64_t> r) {
    if (!r) return Error{r.error()};
    return *r == 0;
}

// The ids, subjects and paper names are arbitrary, because the tables they are looked up in hold
// no rows. A new store read is covered by adding an entry here.
const Read kReads[] = {
    {"a bank question",
     [](platform::db::Database& b, platform::db::Database&) {
         return NoRow(common::ReadBankQuestion(b, 7));
     }},
    {"a bank question of a subject",
     [](platform::db::Database& b, platform::db::Database&) {
         return NoRow(common::ReadBankQuestionOfSubject(b, 7, "法规"));
     }},
    {"a chapter's question count",
     [](platform::db::Database& b, platform::db::Database&) {
         return Zero(common::CountChapterQuestions(b, "类", "法规", "一"));
     }},
    {"a sheet row", [](platform::db::Database&,
                       platform::db::Database& w) { return NoRow(papers::ReadSheetRow(w, 1)); }},
    {"a paper's sheet row",
     [](platform::db::Database&, platform::db::Database& w) {
         return NoRow(papers::ReadPaperSheetRow(w, "卷", 1));
     }},
    {"a sheet row or the first",
     [](platform::db::Database&, platform::db::Database& w) {
         return NoRow(papers::ReadSheetRowOrFirst(w, 1));
     }},
    {"the sheet's rows", [](platform::db::Database&,
                            platform::db::Database& w) { return Zero(papers::CountSheetRows(w)); }},
    {"a paper's rows",
     [](platform::db::Database&, platform::db::Database& w) {
         return Zero(papers::CountPaperRows(w, "卷"));
     }},
    {"a paper's compound rows",
     [](platform::db::Database&, platform::db::Database& w) {
         return Zero(papers::CountCompoundRows(w, "卷"));
     }},
    {"a paper question's key",
     [](platform::db::Database&, platform::db::Database& w) -> Result<bool> {
         // This read returns plain text, so an empty key stands for no row. The lambda names its
         // return type because its branches return an Error and a bool.
         auto key = papers::ReadPaperQuestionKey(w, "卷", "7");
         if (!key) return Error{key.error()};
         return key->empty();
     }},
    {"a rating", [](platform::db::Database&,
                    platform::db::Database& w) { return NoRow(papers::ReadRating(w, "卡", "7")); }},
};

TEST(StoreReadsTest, NoRowIsAnAnswerAndAFailedReadAnError) {
    TempDir dir;
    auto open = [&](const char* name) {
        return platform::db::Database::Open(dir.file(name), "", {.create = true}).value();
    };
    platform::db::Database bank = open("bank.db");
    platform::db::Database work = open("work.db");
    ASSERT_TRUE(bank.Exec(common::schema::BankDdl()));
    ASSERT_TRUE(work.Exec(common::schema::WorkDdl()));
    for (const Read& r : kReads) {
        auto none = r.none(bank, work);
        // Stops before the value is taken from a failed result, and names the read that failed.
        ASSERT_TRUE(none.ok()) << r.what << ": " << none.error();
        EXPECT_TRUE(*none) << r.what;
    }
    // These two files are created without running the schema, so the tables are missing and each
    // query fails. A read that swallowed the failure and answered nothing or 0 would succeed here
    // and fail the test.
    platform::db::Database emptyBank = open("empty-bank.db");
    platform::db::Database emptyWork = open("empty-work.db");
    for (const Read& r : kReads) EXPECT_FALSE(r.none(emptyBank, emptyWork).ok()) << r.what;
}

}  // namespace
}  // namespace tavlen

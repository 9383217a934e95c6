// The memo of bank reads: what the bank gives, read again only after the bank changed, however
// it changed.
#include "common/database/bank_memo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "support/program_folder.h"

namespace tavlen {
namespace {

using testing::ProgramFolder;

// Ordered by id so that the list can be compared element by element with the ids kept beside a
// subject's keys.
constexpr const char* kIdsOfSubject = "SELECT 标识 FROM 题库表 WHERE 题型 = ? ORDER BY 标识";

// One memo serves the whole test while the bank beneath it changes. The helpers check that a read
// succeeded and unwrap it.
class BankMemoTest : public ::testing::Test {
  protected:
    // Takes the database as a parameter so that a test can also write through a second connection.
    static void Add(platform::db::Database& db, const std::string& subject,
                    const std::string& chapter = "第一章", const std::string& key = "A") {
        ASSERT_TRUE(
            db.Execute("INSERT INTO 题库表 (题型, 类别, 章节, zjid, 单多判, 正确项) "
                       "VALUES (?, '章节练习', ?, 1, '单项选择题', ?)",
                       {subject, chapter, key}));
    }
    std::int64_t Count(const std::string& subject) {
        auto n = memo.SubjectCount(bank, subject);
        EXPECT_TRUE(n.ok()) << (n.ok() ? "" : n.error());
        // No count can be -1, so a failed read cannot pass for an expected value.
        return n.ok() ? *n : -1;
    }
    // Hands out the shared pointer itself: equal pointers show that the memo reused its entry,
    // which equal contents would not.
    std::shared_ptr<const common::BankMemo::Ids> Ids(const std::string& subject) {
        auto ids = memo.IdList(bank, kIdsOfSubject, {subject});
        EXPECT_TRUE(ids.ok()) << (ids.ok() ? "" : ids.error());
        return ids.ok() ? *ids : nullptr;
    }
    // The subject's keys, and how often progress was told while they were given.
    std::pair<std::shared_ptr<const common::SubjectQuestionKeys>, int> Keys(
        const std::string& subject) {
        int told = 0;
        auto keys = memo.SubjectKeys(bank, subject, [&](std::int64_t, std::int64_t) { ++told; });
        EXPECT_TRUE(keys.ok()) << (keys.ok() ? "" : keys.error());
        return {keys.ok() ? *keys : nullptr, told};
    }

    ProgramFolder folder;
    platform::db::Database bank = folder.OpenBank();
    common::BankMemo memo;
};

TEST_F(BankMemoTest, ReadsAreKeptUntilTheBankChangesThroughAnyConnection) {
    ASSERT_NO_FATAL_FAILURE(Add(bank, "法规"));
    ASSERT_NO_FATAL_FAILURE(Add(bank, "法规"));
    ASSERT_NO_FATAL_FAILURE(Add(bank, "税法"));
    EXPECT_EQ(Count("法规"), 2);
    const auto ids = Ids("法规");
    ASSERT_EQ(ids->size(), 2u);
    EXPECT_EQ(Ids("法规"), ids) << "kept, not read again";
    EXPECT_EQ(Ids("税法")->size(), 1u) << "each query and parameter has its own entry";
    const auto [keys, told] = Keys("法规");
    EXPECT_EQ(keys->ids, *ids);
    EXPECT_GT(told, 0);
    // Compares the pointer and the number of progress calls together: the same object, and zero
    // calls.
    EXPECT_EQ(Keys("法规"), std::make_pair(keys, 0)) << "kept: no walk, no progress";

    // Through this connection, even before the commit.
    {
        // Nothing commits this transaction, so leaving the block rolls it back. The values read
        // inside must not outlive it.
        platform::db::Transaction tx(bank);
        ASSERT_NO_FATAL_FAILURE(Add(bank, "法规"));
        EXPECT_EQ(Count("法规"), 3);
        EXPECT_EQ(Ids("法规")->size(), 3u);
    }
    // The memo has just kept 3 for this subject, so a rollback has to count as a change too.
    EXPECT_EQ(Count("法规"), 2) << "rolled back";

    // Through another connection to the file.
    auto other = folder.OpenBank();
    ASSERT_NO_FATAL_FAILURE(Add(other, "法规"));
    EXPECT_EQ(Count("法规"), 3);
    EXPECT_EQ(Ids("法规")->size(), 3u);
    EXPECT_EQ(Keys("法规").first->ids.size(), 3u);

    // Another bank in the same handle.
    ProgramFolder second;
    // The Database object keeps its address but now stands for a different, empty bank, so the
    // handle alone cannot tell the memo that its entries still apply.
    bank = second.OpenBank();
    EXPECT_EQ(Count("法规"), 0);
    EXPECT_TRUE(Ids("法规")->empty());
}

TEST_F(BankMemoTest, ASubjectsKeysGroupItsQuestionsInIdOrder) {
    ASSERT_NO_FATAL_FAILURE(Add(bank, "法规", "第二章", "B"));
    ASSERT_NO_FATAL_FAILURE(Add(bank, "法规", "第一章", "A"));
    ASSERT_NO_FATAL_FAILURE(Add(bank, "法规", "第二章", "A"));
    ASSERT_NO_FATAL_FAILURE(Add(bank, "税法", "第一章", "C"));
    const auto keys = Keys("法规").first;
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->ids.size(), 3u);
    EXPECT_TRUE(std::is_sorted(keys->ids.begin(), keys->ids.end()));
    ASSERT_EQ(keys->groups.size(), 2u);
    // Collected by chapter name, so the test does not depend on the order of the groups.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> groups;  // questions, first id
    for (const auto& g : keys->groups) groups[g.chapter] = {g.questions, g.firstId};
    EXPECT_EQ(groups["第一章"], std::make_pair(std::int64_t{1}, keys->ids[1]));
    // The two questions of 第二章 are the first and third added, so its first id is ids[0] although
    // another chapter lies between them.
    EXPECT_EQ(groups["第二章"], std::make_pair(std::int64_t{2}, keys->ids[0]));
    const std::vector<std::string> expected = {"B", "A", "A"};
    for (std::size_t i = 0; i < keys->ids.size(); ++i) {
        // keyOf and groupOf run parallel to ids and hold positions in keys and groups. The third
        // question, for example, leads to key "A" and chapter 第二章.
        EXPECT_EQ(keys->keys[keys->keyOf[i]], expected[i]) << i;
        EXPECT_EQ(keys->groups[keys->groupOf[i]].chapter, i == 1 ? "第一章" : "第二章") << i;
    }
}

TEST_F(BankMemoTest, AFailedReadIsAnErrorAndNothingStaleIsGiven) {
    ASSERT_NO_FATAL_FAILURE(Add(bank, "法规"));
    // Fills the memo first, so that the reads after the drop could wrongly answer 1 from the kept
    // entry.
    EXPECT_EQ(Count("法规"), 1);
    ASSERT_TRUE(bank.Exec("DROP TABLE 题库表"));
    EXPECT_FALSE(memo.SubjectCount(bank, "法规"));
    EXPECT_FALSE(memo.IdList(bank, kIdsOfSubject, {"法规"}));
    EXPECT_FALSE(memo.SubjectKeys(bank, "法规", {}));
}

}  // namespace
}  // namespace tavlen

// The bank's subject and category lists, read by index seeks, against what a walk over
// every question (SELECT DISTINCT ... ORDER BY) gives on the same bank.
#include "common/database/bank_lists.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/program_folder.h"

namespace tavlen {
namespace {

using testing::ProgramFolder;

class BankListsTest : public ::testing::Test {
  protected:
    // A question of that subject and category; nullopt stores NULL.
    void Add(std::optional<std::string> subject, std::optional<std::string> category) {
        auto value = [](const std::optional<std::string>& v) {
            return v ? platform::db::Value(*v) : platform::db::Value::Null();
        };
        ASSERT_TRUE(
            bank.Execute("INSERT INTO 题库表 (题型, 类别, 单多判) VALUES (?, ?, '单项选择题')",
                         {value(subject), value(category)}));
    }
    std::vector<std::string> Walk(const char* column) {
        std::vector<std::string> out;
        auto rows = bank.Query(std::string("SELECT DISTINCT ") + column + " FROM 题库表 ORDER BY " +
                               column);
        EXPECT_TRUE(rows.ok());
        for (const auto& r : *rows) out.push_back(r[0].asText());
        return out;
    }
    void ExpectAsTheWalk(const std::string& bankState) {
        EXPECT_EQ(common::BankSubjects(bank), Walk("题型")) << bankState;
        EXPECT_EQ(common::BankCategories(bank), Walk("类别")) << bankState;
        for (const char* subject : {"法规", "税法", "会计", "", "没有的科目"}) {
            std::vector<std::string> grouped;
            auto rows =
                bank.Query("SELECT 类别 FROM 题库表 WHERE 题型 = ? GROUP BY 类别, 题型", {subject});
            ASSERT_TRUE(rows.ok());
            for (const auto& r : *rows) grouped.push_back(r[0].asText());
            EXPECT_EQ(common::SubjectCategories(bank, subject), grouped) << bankState << subject;
        }
    }
    using Texts = std::vector<std::string>;

    ProgramFolder folder;
    platform::db::Database bank = folder.OpenBank();
};

TEST_F(BankListsTest, SubjectsAndCategoriesAreThoseOfAWalkOverEveryQuestion) {
    ASSERT_NO_FATAL_FAILURE(ExpectAsTheWalk("empty bank"));
    ASSERT_NO_FATAL_FAILURE(Add("法规", std::nullopt));
    ASSERT_NO_FATAL_FAILURE(ExpectAsTheWalk("one question without a category"));
    ASSERT_NO_FATAL_FAILURE(Add("法规", "章节练习"));
    ASSERT_NO_FATAL_FAILURE(Add("法规", "历年真题"));
    ASSERT_NO_FATAL_FAILURE(Add("税法", "模拟试卷"));
    ASSERT_NO_FATAL_FAILURE(Add("税法", "章节练习"));
    ASSERT_NO_FATAL_FAILURE(Add("会计", "历年真题"));
    ASSERT_NO_FATAL_FAILURE(ExpectAsTheWalk("three subjects"));
    EXPECT_EQ(common::BankSubjects(bank), (Texts{"会计", "法规", "税法"}));
    EXPECT_EQ(common::BankCategories(bank), (Texts{"", "历年真题", "模拟试卷", "章节练习"}));
    EXPECT_EQ(common::SubjectCategories(bank, "法规"), (Texts{"", "历年真题", "章节练习"}));
    // Categories of questions without a subject count too; "" and NULL are two entries, as
    // they are to SELECT DISTINCT.
    ASSERT_NO_FATAL_FAILURE(Add(std::nullopt, "题库"));
    ASSERT_NO_FATAL_FAILURE(Add(std::nullopt, std::nullopt));
    ASSERT_NO_FATAL_FAILURE(Add("", "押题试卷"));
    ASSERT_NO_FATAL_FAILURE(Add("会计", ""));
    ASSERT_NO_FATAL_FAILURE(ExpectAsTheWalk("questions without a subject"));
    EXPECT_EQ(common::BankSubjects(bank), (Texts{"", "", "会计", "法规", "税法"}));
    EXPECT_EQ(common::BankCategories(bank).back(), "题库");
}

TEST_F(BankListsTest, ABankWithoutItsTableGivesNothing) {
    ASSERT_TRUE(bank.Exec("DROP TABLE 题库表"));
    EXPECT_TRUE(common::BankSubjects(bank).empty());
    EXPECT_TRUE(common::BankCategories(bank).empty());
    EXPECT_TRUE(common::SubjectCategories(bank, "法规").empty());
}

}  // namespace
}  // namespace tavlen

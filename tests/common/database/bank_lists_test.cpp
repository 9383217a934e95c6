// The bank's subject list and last category, read by index seeks, against what a walk over
// every question (SELECT DISTINCT ... ORDER BY) gives on the same bank.
#include "common/database/bank_lists.h"

#include <gtest/gtest.h>

#include "support/program_folder.h"

namespace tavlen {
namespace {

using testing::ProgramFolder;

class BankListsTest : public ::testing::Test {
  protected:
    // A question of that subject and category; nullopt stores NULL.
    void Add(std::optional<std::string> subject, std::optional<std::string> category) {
        auto value = [](const std::optional<std::string>& v) {
            return v ? db::Value(*v) : db::Value::Null();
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
        EXPECT_EQ(modDB::BankSubjects(bank), Walk("题型")) << bankState;
        const auto categories = Walk("类别");
        const auto last = modDB::LastBankCategory(bank);
        if (categories.empty()) {
            EXPECT_FALSE(last.has_value()) << bankState;
        } else {
            EXPECT_EQ(last, categories.back()) << bankState;
        }
    }

    ProgramFolder folder;
    db::Database bank = folder.OpenBank();
};

TEST_F(BankListsTest, SubjectsAndTheLastCategoryAreThoseOfAWalkOverEveryQuestion) {
    ExpectAsTheWalk("empty bank");
    Add("法规", std::nullopt);
    ExpectAsTheWalk("one question without a category");
    Add("法规", "章节练习");
    Add("法规", "历年真题");
    Add("税法", "模拟试卷");
    Add("税法", "章节练习");
    Add("会计", "历年真题");
    ExpectAsTheWalk("three subjects");
    EXPECT_EQ(modDB::BankSubjects(bank), (std::vector<std::string>{"会计", "法规", "税法"}));
    EXPECT_EQ(modDB::LastBankCategory(bank), "章节练习");
    // The greatest category belongs to a question without a subject; "" and NULL subjects are
    // two entries, as they are to SELECT DISTINCT.
    Add(std::nullopt, "题库");
    Add("", "押题试卷");
    ExpectAsTheWalk("questions without a subject");
    EXPECT_EQ(modDB::BankSubjects(bank).front(), "");
    EXPECT_EQ(modDB::LastBankCategory(bank), "题库");
}

TEST_F(BankListsTest, ABankWithoutItsTableGivesNothing) {
    ASSERT_TRUE(bank.Exec("DROP TABLE 题库表"));
    EXPECT_TRUE(modDB::BankSubjects(bank).empty());
    EXPECT_FALSE(modDB::LastBankCategory(bank).has_value());
}

}  // namespace
}  // namespace tavlen

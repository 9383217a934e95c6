// The bank's subject and category lists, read by index seeks, against what a walk over
// every question (SELECT DISTINCT ... ORDER BY) gives on the same bank.
#include "common/database/bank_lists.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/program_folder.h"

namespace tavlen {
namespace {

using testing::ProgramFolder;

// Each test gets its own program folder and bank. Tests add questions step by step and compare the
// list functions with plain SQL after each stage.
class BankListsTest : public ::testing::Test {
  protected:
    // A question of that subject and category; nullopt stores NULL.
    void Add(std::optional<std::string> subject, std::optional<std::string> category) {
        auto value = [](const std::optional<std::string>& v) {
            return v ? platform::db::Value(*v) : platform::db::Value::Null();
        };
        // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        ASSERT_TRUE(
            bank.Execute("INSERT INTO 题库表 (题型, 类别, 单多判) VALUES (?, ?, '单项选择题')",
                         {value(subject), value(category)}));
    }
    // The column name is pasted into the SQL because a bound parameter cannot stand for an
    // identifier. A stored NULL comes out as "", the same text as an empty string.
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
        // The empty and the unknown subject are asked for in every state. "= ?" with "" matches
        // only a stored empty string, not NULL.
        for (const char* subject : {"法规", "税法", "会计", "", "没有的科目"}) {
            std::vector<std::string> grouped;
            // There is no ORDER BY here, so the expected order is the one in which the engine
            // emits its groups.
            auto rows =
                bank.Query("SELECT 类别 FROM 题库表 WHERE 题型 = ? GROUP BY 类别, 题型", {subject});
            ASSERT_TRUE(rows.ok());
            for (const auto& r : *rows) grouped.push_back(r[0].asText());
            EXPECT_EQ(common::SubjectCategories(bank, subject), grouped) << bankState << subject;
        }
    }
    using Texts = std::vector<std::string>;

    ProgramFolder folder;
    // Declared after the folder because it is opened from it; members are destroyed in reverse, so
    // the handle closes before the folder goes.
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
    // The order matches the UTF-8 bytes, not pinyin: the names start with E4, E6 and E7.
    EXPECT_EQ(common::BankSubjects(bank), (Texts{"会计", "法规", "税法"}));
    // The leading "" is the NULL category, and 章节练习, used by two subjects, appears once.
    EXPECT_EQ(common::BankCategories(bank), (Texts{"", "历年真题", "模拟试卷", "章节练习"}));
    EXPECT_EQ(common::SubjectCategories(bank, "法规"), (Texts{"", "历年真题", "章节练习"}));
    // Categories of questions without a subject count too; "" and NULL are two entries, as
    // they are to SELECT DISTINCT.
    ASSERT_NO_FATAL_FAILURE(Add(std::nullopt, "题库"));
    ASSERT_NO_FATAL_FAILURE(Add(std::nullopt, std::nullopt));
    ASSERT_NO_FATAL_FAILURE(Add("", "押题试卷"));
    ASSERT_NO_FATAL_FAILURE(Add("会计", ""));
    ASSERT_NO_FATAL_FAILURE(ExpectAsTheWalk("questions without a subject"));
    // The first "" stands for NULL, which sorts before every text, and the second for the stored
    // empty string.
    EXPECT_EQ(common::BankSubjects(bank), (Texts{"", "", "会计", "法规", "税法"}));
    // This category belongs only to a question whose subject is NULL, so a search that went
    // subject by subject and skipped NULL would lose it.
    EXPECT_EQ(common::BankCategories(bank).back(), "题库");
}

// Chapters as grouping the questions by chapter and number gives them, ties in number broken
// by chapter; NULL and "" chapters, numbers and categories included.
TEST_F(BankListsTest, ChaptersAreThoseOfGroupingTheQuestions) {
    // The rows include an exact duplicate, one chapter under two numbers, two chapters sharing a
    // number, and NULL beside "" in both category and chapter.
    const struct {
        const char* subject;
        std::optional<std::string> category;
        std::optional<std::string> chapter;
        std::optional<int> number;
    } questions[] = {
        {"法规", "章节练习", "第二章", 2},
        {"法规", "章节练习", "第一章", 1},
        {"法规", "章节练习", "第一章", 1},
        {"法规", "章节练习", "第一章", 7},
        {"法规", "章节练习", "附录", std::nullopt},
        {"法规", "章节练习", std::nullopt, 3},
        {"法规", "章节练习", "", 4},
        {"法规", "章节练习", "甲", 5},
        {"法规", "章节练习", "乙", 5},
        {"法规", "历年真题", "2010年", 10},
        {"法规", std::nullopt, "未分类", 0},
        {"法规", "", "空类别", 0},
        {"税法", "章节练习", "第一章", 1},
        {"会计", std::nullopt, std::nullopt, std::nullopt},
    };
    // Generic because it takes optional strings as well as optional integers.
    auto value = [](const auto& v) {
        return v ? platform::db::Value(*v) : platform::db::Value::Null();
    };
    for (const auto& q : questions) {
        ASSERT_TRUE(bank.Execute(
            "INSERT INTO 题库表 (题型, 类别, 章节, zjid, 单多判) VALUES (?, ?, ?, ?, '单项选择题')",
            {q.subject, value(q.category), value(q.chapter), value(q.number)}));
    }
    const auto grouped = [&](const std::string& sql, const platform::db::Params& params) {
        Texts out;
        auto rows = bank.Query(sql, params);
        EXPECT_TRUE(rows.ok());
        for (const auto& r : *rows) out.push_back(r[0].asText());
        return out;
    };
    for (const char* subject : {"法规", "税法", "会计", "没有的科目"}) {
        // For 法规, the category "" must find 空类别 but not 未分类, whose category is NULL.
        for (const char* category : {"章节练习", "历年真题", "", "没有的类别"}) {
            EXPECT_EQ(common::CategoryChapters(bank, subject, category).value(),
                      grouped("SELECT 章节 FROM 题库表 WHERE 类别 = ? AND 题型 = ? GROUP BY 类别, "
                              "题型, 章节, zjid ORDER BY zjid, 章节",
                              {category, subject}))
                << subject << ' ' << category;
        }
        // Without a category filter, questions whose category is NULL count too. 会计 has just one
        // question, with no category, chapter or number, and still yields one empty entry.
        EXPECT_EQ(common::SubjectChapters(bank, subject).value(),
                  grouped("SELECT 章节 FROM 题库表 WHERE 题型 = ? GROUP BY 类别, 章节, 题型, zjid "
                          "ORDER BY 类别, zjid, 章节",
                          {subject}))
            << subject;
    }
    // Nine questions give eight entries, since the repeated 第一章 with number 1 merges. By number
    // they run NULL, 1, 2, 3, 4, 5, 5, 7: 附录 comes first, the two empty texts are the NULL and ""
    // chapters, 乙 precedes 甲 in the tie, and 第一章 returns under 7.
    EXPECT_EQ(common::CategoryChapters(bank, "法规", "章节练习").value(),
              (Texts{"附录", "第一章", "第二章", "", "", "乙", "甲", "第一章"}));
}

// The two kinds of function report failure differently: the subject and category lists come back
// empty, as for a bank without questions, while the chapter lists return an error the caller can
// tell apart.
TEST_F(BankListsTest, ABankWithoutItsTableGivesNothing) {
    ASSERT_TRUE(bank.Exec("DROP TABLE 题库表"));
    EXPECT_TRUE(common::BankSubjects(bank).empty());
    EXPECT_TRUE(common::BankCategories(bank).empty());
    EXPECT_TRUE(common::SubjectCategories(bank, "法规").empty());
    EXPECT_FALSE(common::CategoryChapters(bank, "法规", "章节练习").ok());
    EXPECT_FALSE(common::SubjectChapters(bank, "法规").ok());
}

}  // namespace
}  // namespace tavlen

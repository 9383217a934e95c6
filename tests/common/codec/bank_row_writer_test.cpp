/*
 * Writes questions into a newly created bank, then reads the raw columns back with SELECT and
 * compares them with what the text codec deciphers. One test drives BankRowWriter directly; the
 * others go through BankBuilder, which supplies ids, default values and sub-questions. The
 * fixture's codec_ also does the checking, so a writer under test must use the same key, shift and
 * variant or its texts will not decode.
 */
#include "common/codec/bank_row_writer.h"

#include <gtest/gtest.h>

#include "common/database/schema.h"
#include "common/settings/edition_profile.h"
#include "support/bank_builder.h"
#include "support/temp_dir.h"

namespace tavlen {
namespace {

class BankRowWriterTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests may use bank_
    // without checking it.
    void SetUp() override {
        auto db = platform::db::Database::Open(dir_.file("win32tk.dat"), "口令", {.create = true});
        ASSERT_TRUE(db) << db.error();
        bank_.emplace(std::move(*db));
        ASSERT_TRUE(bank_->Exec(common::schema::BankDdl()));
    }
    // The table name is joined into the SQL because a placeholder can stand for a value but not
    // for an identifier; the id is bound.
    platform::db::Row Row(const std::string& table, std::int64_t id) {
        auto rows = bank_->Query("SELECT * FROM " + table + " WHERE 标识 = ?", {id});
        EXPECT_TRUE(rows && rows->size() == 1) << table << " " << id;
        return rows->front();
    }

    // Declared before bank_, so the database object is destroyed while dir_ is still alive.
    testing::TempDir dir_;
    std::optional<platform::db::Database> bank_;
    common::BankTextCodec codec_{"执业药师资格", 3, common::Class1::Variant{13, 10, false}};
};

TEST_F(BankRowWriterTest, WritesEncipheredTextsPlainColumnsAndTags) {
    auto writer = common::BankRowWriter::Create(*bank_, codec_);
    ASSERT_TRUE(writer) << writer.error();
    common::BankQuestion q;
    q.id = 7;
    q.subject = "药学专业知识一";
    q.kind = "单项选择题";
    q.category = "章节练习";
    q.stem = "下列属于前药的是";
    // Position decides the column: index 1 goes to 选项B as an empty text, index 4 to 选项E as a
    // missing one, and the row must keep the two apart.
    q.options = {"贝诺酯", "", "阿司匹林", "布洛芬", std::nullopt};
    q.key = "A";
    ASSERT_TRUE(writer->AddQuestion(q));

    const platform::db::Row r = Row("题库表", 7);
    EXPECT_EQ(r["题号"].asInt(), 7);  // the id when no number is given
    EXPECT_EQ(r["题目"].type(), platform::db::Value::Type::Blob);
    EXPECT_EQ(codec_.Decode(r["题目"]), q.stem);
    EXPECT_EQ(r["选项B"], platform::db::Value::Blob(""));  // empty, not NULL
    EXPECT_TRUE(r["选项E"].isNull());
    EXPECT_TRUE(r["章节"].isNull());
    EXPECT_TRUE(r["答案解释"].isNull());
    EXPECT_EQ(r["星级"].asText(), "0");
    EXPECT_TRUE(codec_.CheckTag(r["标签"].bytes(), q.subject, "", q.category, 7));

    // A second row with the same id is refused and reported.
    const Status again = writer->AddQuestion(q);
    EXPECT_FALSE(again);
    EXPECT_FALSE(again.error().empty());
}

TEST_F(BankRowWriterTest, BuilderFillsDefaultsAndSubQuestionsFollowTheirParent) {
    testing::BankBuilder b(*bank_, codec_);
    const auto first = b.Add({.stem = "甲"});
    const auto fixed =
        b.Add({.id = 50, .category = "模拟试题", .chapter = std::nullopt, .zjid = 9, .stem = "乙"});
    const auto next =
        b.Add({.kind = "A3型题", .chapter = "第二章", .stem = "共用题干", .key = "B,C"});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(fixed, 50);
    // Automatic numbering goes on from the fixed id 50, not from the 1 given before it.
    EXPECT_EQ(next, 51);

    const auto sub = b.AddSub(next, {.stem = "小题", .key = "B"});
    // The subject given here differs from that of parent 50, so the stored row shows which of the
    // two wins.
    const auto orphanSub = b.AddSub(fixed, {.subject = "药学专业知识二", .stem = "小题二"});
    b.AddKind(2, "单项选择题", "客观题", 1);

    const platform::db::Row s = Row("tklrzb", sub);
    EXPECT_EQ(s["父标识"].asInt(), next);
    EXPECT_EQ(s["章节"].asText(), "第二章");
    EXPECT_EQ(codec_.Decode(s["题目"]), "小题");
    EXPECT_EQ(codec_.Decode(s["选项A"]), "甲");
    // The tag combines the parent's chapter with the sub-question's own id, not the parent's.
    EXPECT_TRUE(codec_.CheckTag(s["标签"].bytes(), "药学专业知识一", "第二章", "章节练习", sub));

    // The parent's NULL chapter and its subject are taken over.
    const platform::db::Row o = Row("tklrzb", orphanSub);
    EXPECT_TRUE(o["章节"].isNull());
    // The column 题型 holds the subject in this table.
    EXPECT_EQ(o["题型"].asText(), "药学专业知识一");
    EXPECT_EQ(o["zjid"].asInt(), 9);
    EXPECT_TRUE(codec_.CheckTag(o["标签"].bytes(), "药学专业知识一", "", "模拟试题", orphanSub));

    EXPECT_EQ(bank_->QueryValue("SELECT 题大类 FROM tklrtxb WHERE ID = 2").value()->asText(),
              "客观题");
}

TEST_F(BankRowWriterTest, BuilderFromEditionUsesTheEditionCodec) {
    // These values equal those of codec_, which must therefore read what the builder writes.
    common::EditionProfile e;
    e.BankCipherKey = "执业药师资格";
    e.CodecShift = 3;
    e.CipherExpansionEntry = 13;
    e.CipherExpansionBit = 10;
    testing::BankBuilder b(*bank_, e);
    const auto id = b.Add({.stem = "苯妥英钠的不良反应"});
    EXPECT_EQ(codec_.Decode(Row("题库表", id)["题目"]), "苯妥英钠的不良反应");
}

}  // namespace
}  // namespace tavlen

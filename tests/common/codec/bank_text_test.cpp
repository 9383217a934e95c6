/*
 * Pins down how question texts and integrity tags are turned into stored bytes. A text passes
 * through the jmjm codec, is widened to UTF-16 and enciphered by Class1 under the bank key;
 * decoding runs the same steps backwards. A tag skips the jmjm step: it enciphers the joined
 * subject, chapter and category with the decimal id as the key. The tests compare the codec with
 * these steps done by hand, then cover empty, damaged and foreign input, edition settings and
 * storage in a blob column.
 */
#include "common/codec/bank_text.h"

#include <gtest/gtest.h>

#include <string>

#include "common/settings/edition_profile.h"
#include "platform/db/database.h"
#include "platform/text/utf16.h"
#include "support/temp_dir.h"

namespace tavlen {
namespace {

const char kKey[] = "执业药师资格";
// In field order: expansion entry 13 takes bit 10, and the halves are not swapped after the last
// round. Text stored under one variant cannot be read under another.
const common::Class1::Variant kVariant{13, 10, false};

class BankTextTest : public ::testing::Test {
  protected:
    common::BankTextCodec codec_{kKey, 3, kVariant};
};

TEST_F(BankTextTest, StoredFormIsCipherOfTheCodecForm) {
    const std::string text = "下列药物中，属于β受体阻断药的是";
    const std::string stored = codec_.Encode(text);
    const std::string jm = common::jmjm(3).JmEn(text);
    // No padding: the codec form has a multiple of 4 characters.
    EXPECT_EQ(stored.size(), jm.size() * 2);
    // Each character of the codec form is one byte in UTF-8 and two in UTF-16, which is why the
    // stored size is twice that of jm.
    EXPECT_EQ(stored, common::Class1(kVariant).md5En(platform::text::Utf8ToUtf16(jm), kKey));
    EXPECT_EQ(common::jmjm(3).jmDe(
                  platform::text::Utf16ToUtf8(common::Class1(kVariant).md5De(stored, kKey))),
              text);
    EXPECT_EQ(common::EncodeBankText(codec_, text), stored);
}

TEST_F(BankTextTest, RoundTrips) {
    // The field back is the expected result. It differs from text for line breaks, where \r\n
    // returns as a single \r.
    struct Case {
        std::string text, back;
    } cases[] = {
        {"", ""},
        {"A", "A"},
        {"阿司匹林", "阿司匹林"},
        {"患者，男，65岁。\r\n诊断为高血压。", "患者，男，65岁。\r诊断为高血压。"},
        {"如图所示[tu1.gif]的结构式", "如图所示[tu1.gif]的结构式"},
        {std::string(5000, 'x') + "末", std::string(5000, 'x') + "末"},
    };
    for (const auto& c : cases) EXPECT_EQ(codec_.Decode(codec_.Encode(c.text)), c.back) << c.text;
    EXPECT_EQ(codec_.Encode(""), "");
    EXPECT_EQ(common::EncodeBankText(codec_, ""), "");
    EXPECT_EQ(codec_.Decode(std::string_view{}), "");
    // A NULL column decodes to an empty text, just like an empty blob, so a caller who must tell
    // them apart has to look at the value itself.
    EXPECT_EQ(codec_.Decode(platform::db::Value()), "");
    EXPECT_EQ(codec_.Decode(platform::db::Value::Blob("")), "");
    EXPECT_EQ(codec_.EncodeValue(""), platform::db::Value::Blob(""));
}

TEST_F(BankTextTest, OtherKeyOrVariantDoesNotReadTheText) {
    const std::string text = "对乙酰氨基酚过量可引起肝损害";
    const std::string stored = codec_.Encode(text);
    // Only the first 8 GBK bytes key the cipher: "执业药师考试" would be the same key.
    const common::BankTextCodec otherKey("中药学专业", 3, kVariant);
    EXPECT_EQ(common::BankTextCodec("执业药师考试", 3, kVariant).Decode(stored), text);
    // Key and shift stay the same here, so a difference can come from the cipher variant alone.
    const common::BankTextCodec plainDes(kKey, 3, common::Class1::StandardDes());
    EXPECT_NE(otherKey.Decode(stored), text);
    EXPECT_NE(plainDes.Decode(stored), text);
    EXPECT_NE(plainDes.Encode(text), stored);
    // Damaged bytes give some text, never an error or a crash.
    std::string damaged = stored.substr(0, stored.size() - 3);
    (void)codec_.Decode(damaged);
    // The length is already no multiple of the 8-byte block after losing 3 bytes; now the first
    // block is altered as well.
    damaged[0] = static_cast<char>(damaged[0] ^ 0x55);
    (void)codec_.Decode(damaged);
}

TEST_F(BankTextTest, CodecFromEditionUsesItsKeyShiftAndVariant) {
    common::EditionProfile e;
    e.BankCipherKey = kKey;
    e.CodecShift = 3;
    e.CipherExpansionEntry = 13;
    e.CipherExpansionBit = 10;
    const common::BankTextCodec fromEdition(e);
    EXPECT_EQ(fromEdition.Encode("甘草"), codec_.Encode("甘草"));
    // With key and variant unchanged, this shows that the shift is really taken from the profile.
    e.CodecShift = 2;
    EXPECT_NE(common::BankTextCodec(e).Encode("甘草"), codec_.Encode("甘草"));
    const common::Class1::Variant v = common::Class1::EditionVariant(e);
    EXPECT_EQ(v.expansionEntry, 13);
    EXPECT_EQ(v.expansionBit, 10);
    EXPECT_FALSE(v.swapAfterLastRound);
}

TEST_F(BankTextTest, StoredBytesSurviveABlobColumn) {
    testing::TempDir dir;
    auto db =
        platform::db::Database::Open(dir.file("bank.dat"), "青松白鹤映流泉", {.create = true});
    ASSERT_TRUE(db) << db.error();
    ASSERT_TRUE(db->Exec("CREATE TABLE t (id INTEGER, txt BLOB)"));
    // The inserts share one transaction, which is committed before the rows are read back.
    platform::db::Transaction tx(*db);
    // Enough texts that some cipher bytes hold zero bytes and unpaired UTF-16 halves.
    std::vector<std::string> texts;
    // Guards the test itself: without a zero byte among the stored texts it would not show that
    // the column keeps bytes after a NUL.
    bool sawZero = false;
    for (int i = 0; i < 200; ++i) {
        texts.push_back("第" + std::to_string(i) + "题：下列说法正确的是");
        const std::string stored = codec_.Encode(texts.back());
        sawZero = sawZero || stored.find('\0') != std::string::npos;
        ASSERT_TRUE(
            db->Execute("INSERT INTO t VALUES (?, ?)", {i, codec_.EncodeValue(texts.back())}));
    }
    ASSERT_TRUE(tx.Commit());
    EXPECT_TRUE(sawZero);
    auto rows = db->Query("SELECT id, txt FROM t ORDER BY id");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), texts.size());
    for (const auto& r : *rows) {
        EXPECT_EQ(r["txt"].type(), platform::db::Value::Type::Blob);
        // The ids are the loop indexes 0 to 199, so each row finds its own source text.
        EXPECT_EQ(codec_.Decode(r["txt"]), texts[r["id"].asInt()]);
    }
}

TEST_F(BankTextTest, IntegrityTags) {
    const std::string tag = codec_.Tag("药学专业知识一", "第一章", "章节练习", 1024);
    EXPECT_EQ(tag, common::Class1(kVariant).md5En(
                       platform::text::Utf8ToUtf16("药学专业知识一第一章章节练习"), "1024"));
    EXPECT_TRUE(codec_.CheckTag(tag, "药学专业知识一", "第一章", "章节练习", 1024));

    // Each entry must fail for one reason. 1026 is used because '4' (0x34) and '6' (0x36) differ
    // above the lowest bit. The last entry joins to the very same text as the tag, so the id
    // alone, 1024000, makes it fail.
    struct Case {
        const char* subject;
        const char* chapter;
        const char* category;
        std::int64_t id;
    } wrong[] = {
        {"药学专业知识二", "第一章", "章节练习", 1024},
        {"药学专业知识一", "第二章", "章节练习", 1024},
        {"药学专业知识一", "第一章", "模拟试题", 1024},
        {"药学专业知识一", "第一章", "章节练习", 1026},
        {"药学专业知识一第一章", "", "章节练习", 1024 * 1000},
    };
    for (const auto& w : wrong) {
        EXPECT_FALSE(codec_.CheckTag(tag, w.subject, w.chapter, w.category, w.id)) << w.id;
    }
    EXPECT_FALSE(codec_.CheckTag("", "药学专业知识一", "第一章", "章节练习", 1024));

    // The fields are concatenated: where the chapter ends does not matter.
    EXPECT_TRUE(codec_.CheckTag(tag, "药学专业知识一第一", "章", "章节练习", 1024));
    // A NULL chapter counts as an empty one.
    const platform::db::Value nullChapter;
    EXPECT_EQ(codec_.Tag("药学专业知识二", nullChapter.asText(), "押题试卷", 7),
              codec_.Tag("药学专业知识二", "", "押题试卷", 7));
    // A tag whose text is padded still checks (NULs dropped): 3 + 0 + 2 characters.
    const std::string padded = codec_.Tag("ABC", "", "DE", 5);
    // Five characters are filled up to eight, that is two blocks of four UTF-16 units or 16 bytes.
    EXPECT_EQ(padded.size(), 16u);
    EXPECT_TRUE(codec_.CheckTag(padded, "ABC", "", "DE", 5));
    // The key drops the lowest bit of every byte (as DES does), so the ids 1024 and 1025 share
    // a key; and only the first 8 digits of the id count.
    EXPECT_TRUE(codec_.CheckTag(tag, "药学专业知识一", "第一章", "章节练习", 1025));
    // Both ids begin with 12345678, and the ninth digit does not reach the key.
    EXPECT_EQ(codec_.Tag("s", "c", "k", 123456789), codec_.Tag("s", "c", "k", 123456780));
    // Here the last digit is the eighth and does count: '0' (0x30) and '9' (0x39) still differ
    // once the lowest bit is dropped.
    EXPECT_NE(codec_.Tag("s", "c", "k", 12345670), codec_.Tag("s", "c", "k", 12345679));
    EXPECT_TRUE(codec_.CheckTag(codec_.Tag("s", "c", "k", 123456789), "s", "c", "k", 123456788));
}

}  // namespace
}  // namespace tavlen

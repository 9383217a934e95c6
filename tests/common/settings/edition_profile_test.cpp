/*
 * Writes an edition.ini into a temporary folder, loads it with InitEditionConstants and compares
 * the resulting profile or error text. Nearly all cases grow out of one complete file text: a
 * failing variant loses a single key and may get a replacement line appended, so that one thing is
 * wrong per load. One test loads the demo file from the source tree instead. The request check
 * rule, which the profile holds only as text, is parsed and applied in a test of its own.
 */
#include "common/settings/edition_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/settings/request_check_rule.h"
#include "common/util/text_chars.h"
#include "support/temp_dir.h"

namespace tavlen {
namespace {

using testing::TempDir;

// The text ends inside [edition] with a line end, so lines appended to it still belong to that
// section.
const std::string kComplete =
    "; comment\n"
    "[edition]\n"
    "ExamCategory=执业药师资格\n"
    "ExamShortName=执业药师\n"
    "MainServerUrl=http://host.example:8080/\n"
    "BackupServerUrl=http://backup.example\n"
    "ProbeAccountName=probe\n"
    "ReachabilityAnswer=net-ok\n"
    "ProbeAnswer=probe-ok\n"
    "RequestCheckRule=3,5,7\n"
    "WorkDatabasePassword=abcdefg\n"
    "BankDatabasePassword=一二三四五六七\n"
    "CodecShift=3\n"
    "CipherExpansionEntry=13\n"
    "CipherExpansionBit=10\n"
    "InstallCode=INST-1\n";

// Drops the lines that start with the key directly followed by "=", so a key that is only the
// beginning of a longer one does not take the longer one with it. The text must end in a line end,
// because the loop steps from one '\n' to the next.
std::string Without(const std::string& text, const std::string& key) {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The + 1 takes the '\n' along, so the kept lines join up again unchanged.
        std::string line = text.substr(pos, end - pos + 1);
        if (line.rfind(key + "=", 0) != 0) out += line;
        pos = end + 1;
    }
    return out;
}

Result<common::EditionProfile> Load(const TempDir& dir, const std::string& content) {
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before it is read. Opening truncates, so a repeated call in one folder replaces the
    // earlier file.
    std::ofstream(dir.file("edition.ini"), std::ios::binary) << content;
    return common::InitEditionConstants(dir.path().string());
}

TEST(EditionProfileTest, ReadsSettingsAndComputesDerivedMembers) {
    TempDir dir;
    auto p = Load(dir, kComplete);
    ASSERT_TRUE(p) << p.error();
    EXPECT_EQ(p->ExamCategory, "执业药师资格");
    // The category also serves as the cipher key, and it forms the full name and the caption
    // suffix once 考试 is added.
    EXPECT_EQ(p->BankCipherKey, "执业药师资格");
    EXPECT_EQ(p->ExamFullName, "执业药师资格考试");
    EXPECT_EQ(p->VersionText, "V2.91");
    EXPECT_EQ(p->CaptionPrefix, "Tavlen系统V2.91");
    EXPECT_EQ(p->CaptionSuffix, "(2012年执业药师资格考试)");
    EXPECT_EQ(p->BankTableName, "tkb7");
    EXPECT_EQ(p->PredictedTableName, "ytb");
    // The two URLs are normalized in opposite ways: the main one loses its trailing slash and the
    // backup one gains it.
    EXPECT_EQ(p->MainServerUrl, "http://host.example:8080");
    EXPECT_EQ(p->BackupServerUrl, "http://backup.example/");
    EXPECT_EQ(p->WorkServerPassword, "abcdefg");  // defaults to the work database password
    EXPECT_EQ(p->UpdatePublicKey, "");
    EXPECT_EQ(p->CodecShift, 3);
    EXPECT_EQ(p->CipherExpansionEntry, 13);
    EXPECT_EQ(p->CipherExpansionBit, 10);
    EXPECT_EQ(p->InstallCode, "INST-1");
}

TEST(EditionProfileTest, OptionalKeysAndDerivedKeysInTheFile) {
    TempDir dir;
    auto p = Load(dir, kComplete +
                           "WorkServerPassword=server-pw\nUpdatePublicKey=  abc  \n"
                           "VersionText=V9\nBankCipherKey=other\n[other]\nInstallCode=X\n");
    ASSERT_TRUE(p) << p.error();
    EXPECT_EQ(p->WorkServerPassword, "server-pw");
    EXPECT_EQ(p->UpdatePublicKey, "abc");
    EXPECT_EQ(p->VersionText, "V2.91");           // fixed, not read
    EXPECT_EQ(p->BankCipherKey, "执业药师资格");  // derived, not read
    EXPECT_EQ(p->InstallCode, "INST-1");          // another section does not count
}

TEST(EditionProfileTest, MissingFileOrKeyOrBadValueIsAnErrorNamingIt) {
    TempDir dir;
    // Must run before the first Load, while the folder still has no edition.ini.
    auto missing = common::InitEditionConstants(dir.path().string());
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("edition.ini"), std::string::npos);

    // The bad values are an empty one, a number with text behind it (2x), whole numbers that are
    // out of range (shift 5, entry 49, bit 0), and rules with too few numbers or a zero divisor.
    struct Case {
        std::string content;
        std::string named;
    } cases[] = {
        {Without(kComplete, "ExamCategory"), "ExamCategory"},
        {Without(kComplete, "BankDatabasePassword"), "BankDatabasePassword"},
        {Without(kComplete, "InstallCode") + "InstallCode=\n", "InstallCode"},
        {Without(kComplete, "CodecShift") + "CodecShift=5\n", "CodecShift"},
        {Without(kComplete, "CodecShift") + "CodecShift=2x\n", "CodecShift"},
        {Without(kComplete, "CipherExpansionEntry") + "CipherExpansionEntry=49\n",
         "CipherExpansionEntry"},
        {Without(kComplete, "CipherExpansionBit") + "CipherExpansionBit=0\n", "CipherExpansionBit"},
        {Without(kComplete, "RequestCheckRule") + "RequestCheckRule=3,5\n", "RequestCheckRule"},
        {Without(kComplete, "RequestCheckRule") + "RequestCheckRule=3,5,0\n", "RequestCheckRule"},
        // Keys are case-sensitive.
        {Without(kComplete, "ProbeAnswer") + "probeanswer=x\n", "ProbeAnswer"},
    };
    for (const auto& c : cases) {
        auto p = Load(dir, c.content);
        ASSERT_FALSE(p) << c.named;
        EXPECT_NE(p.error().find(c.named), std::string::npos) << p.error();
        EXPECT_NE(p.error().find("edition.ini"), std::string::npos) << p.error();
    }
}

TEST(EditionProfileTest, ShippedDemoEditionLoadsWithItsDocumentedShape) {
    TempDir dir;
    std::filesystem::copy_file(std::filesystem::path(TAVLEN_SOURCE_DIR) / "data" / "edition.ini",
                               dir.path() / "edition.ini");
    auto p = common::InitEditionConstants(dir.path().string());
    ASSERT_TRUE(p) << p.error();
    EXPECT_EQ(common::textchars::CharCount(p->ExamCategory), 6u);
    // LeftChars counts characters, not bytes: the short name is the first four of the six
    // characters of the category.
    EXPECT_EQ(p->ExamShortName, common::textchars::LeftChars(p->ExamCategory, 4));
    EXPECT_EQ(p->WorkDatabasePassword.size(), 7u);
    EXPECT_TRUE(std::all_of(p->WorkDatabasePassword.begin(), p->WorkDatabasePassword.end(),
                            [](char c) { return c >= 'a' && c <= 'z'; }));
    EXPECT_EQ(common::textchars::CharCount(p->BankDatabasePassword), 7u);
    EXPECT_EQ(p->BankDatabasePassword.size(), 21u);  // seven 3-byte CJK characters
    EXPECT_TRUE(common::RequestCheckRule::Parse(p->RequestCheckRule));
    // The loaded URL ends in the last digit of its port or host, so no slash is left at the end.
    EXPECT_EQ(p->MainServerUrl.back(), '0');
}

TEST(RequestCheckRuleTest, ParsesThreeNumbersAndAppliesWithoutOverflow) {
    auto r = common::RequestCheckRule::Parse(" 7919 , 104729,999983 ");
    ASSERT_TRUE(r);
    // Apply gives (id * first + second) % third, so id 0 leaves 104729, which is below 999983. For
    // 12345 the sum is 97864784 and the remainder 866433.
    EXPECT_EQ(r->Apply(0), 104729);
    EXPECT_EQ(r->Apply(12345), (12345LL * 7919 + 104729) % 999983);
    EXPECT_EQ(r->ValueText(1), std::to_string((7919 + 104729) % 999983));
    // A huge id neither overflows nor gives a negative value.
    const std::int64_t big = 9'000'000'000'000'000'000LL;
    const auto v = r->Apply(big);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 999983);
    // The product is far beyond 64 bits, so the expected value is computed in 128 bits as well.
    EXPECT_EQ(v, static_cast<std::int64_t>((static_cast<__int128>(big) * 7919 + 104729) % 999983));
    // Here -5 * 7919 + 104729 = 65134, so the sum is positive before the remainder is taken.
    EXPECT_GE(r->Apply(-5), 0);

    // A rule needs exactly three unsigned whole numbers with a nonzero third; 2147483648 is one
    // more than a signed 32-bit integer can hold.
    for (const char* bad :
         {"", "1,2", "1,2,3,4", "a,2,3", "1,,3", "-1,2,3", "1,2,0", "1,2,2147483648", "1.5,2,3"}) {
        EXPECT_FALSE(common::RequestCheckRule::Parse(bad)) << bad;
    }
}

}  // namespace
}  // namespace tavlen

/*
 * Checks the pure text functions that build paper keys and take them apart again, without a
 * database. A key is a category, "_" and a name; the name may hold further "_", so the first one
 * is the separator. The cases also cover words cut from the end of a key and the conversion
 * between tree node keys and classified papers.
 */
#include "papers/paper_key.h"

#include <gtest/gtest.h>

namespace tavlen::papers {
namespace {

TEST(PaperKey, FinalKeysOfEveryRuleWord) {
    const RuleNames names{.subject = "法规", .chapter = "第一章", .practiceClass = "尚未掌握"};
    struct Case {
        const char* rule;
        const char* extra;
        const char* key;
    };
    // Serial 7 ends each key, and extra is used where the rule takes a value: "3" becomes (3星),
    // ">=1" becomes (错次>=1).
    const Case cases[] = {
        {"星级", "3", "星级试卷_(3星)法规7"},
        {"精华", "", "精华试卷_(精华)法规7"},
        {"关键字", "税率", "知识点试卷_(关键字-税率)法规7"},
        {"错次", ">=1", "错次试卷_(错次>=1)法规7"},
        {"分类", "", "细分试卷_(尚未掌握)法规7"},
        {"错题试卷", "", "错次试卷_(错题试卷)法规7"},
        {"错题重做", "", "错题试卷_(错题试卷)法规7"},
        {"全", "", "综合试卷_(智能组卷全)法规7"},
        {"自定", "", "综合试卷_(智能组卷)法规7"},
        {"章节", "", "综合试卷_法规第一章7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(FinalPaperKey(c.rule, c.extra, 7, names), c.key);
    }
    // A mere beginning of the rule word 星级 does not match, and an unknown rule gives no key at
    // all.
    EXPECT_FALSE(FinalPaperKey("星", "3", 7, names).has_value());
}

TEST(PaperKey, NameAndCategoryOfAKey) {
    EXPECT_EQ(NameOfPaperKey("综合试卷_(智能组卷)法规3"), "(智能组卷)法规3");
    EXPECT_EQ(CategoryOfPaperKey("综合试卷_(智能组卷)法规3"), "综合试卷");
    // Only the first "_" separates: a classified paper's listed category holds the rest.
    EXPECT_EQ(NameOfPaperKey("法规_章节练习_第一章_0_分类试卷"), "章节练习_第一章_0_分类试卷");
    EXPECT_EQ(NameOfPaperKey("无下划线"), "");
    EXPECT_EQ(PaperKeyOf("分类试卷", "x"), "分类试卷_x");
}

TEST(PaperKey, WordsAtTheEndAreCutByCharacters) {
    EXPECT_TRUE(PaperKeyEndsWith("综合试卷_(精华)法规2_错题试卷", kWrongWord));
    EXPECT_TRUE(PaperKeyEndsWith("a_未做试题", kUndoneWord));
    EXPECT_FALSE(PaperKeyEndsWith("a_错题试卷x", kWrongWord));
    // A key shorter than the word must give false without reading before its start.
    EXPECT_FALSE(PaperKeyEndsWith("题试卷", kWrongWord));
    // "_错题试卷" is 5 characters but 13 bytes in UTF-8, so a cut by bytes would end inside the name.
    EXPECT_EQ(DropLastChars("综合试卷_x_错题试卷", 5), "综合试卷_x");
    EXPECT_EQ(DropLastChars("abc", 5), "");
}

TEST(PaperKey, ClassifiedKeysFromNodeKeys) {
    EXPECT_EQ(ClassifiedPaperKey("K_法规_章节练习_第一章_12"), "法规_章节练习_第一章_12_分类试卷");
    EXPECT_EQ(ClassifiedListCategory("K_法规_章节练习_第一章_12"), "法规_章节练习_第一章_12");
    EXPECT_EQ(NodeKeyOfClassifiedPaper("法规_章节练习_第一章_12_分类试卷"),
              "K_法规_章节练习_第一章_12");
    // The listed row's category + "_" + name gives the paper key back.
    EXPECT_EQ(PaperKeyOf(ClassifiedListCategory("K_a_b_c_0"), kClassifiedListName),
              ClassifiedPaperKey("K_a_b_c_0"));
}

}  // namespace
}  // namespace tavlen::papers

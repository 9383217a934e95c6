/*
 * Builds paper keys by joining a category and a name with "_", and takes them apart again.
 * Splitting happens at the first "_", so a name may contain more of them, but a category that does
 * is not recovered whole. Endings are cut and compared by characters through the textchars
 * helpers, because the words are Chinese and take several bytes each.
 */
#include "papers/paper_key.h"

#include "common/util/text_chars.h"

namespace tavlen::papers {

std::string PaperKeyOf(std::string_view category, std::string_view name) {
    std::string key(category);
    key += '_';
    key += name;
    return key;
}

std::string NameOfPaperKey(std::string_view key) {
    const auto pos = key.find('_');
    // "C_A_3" gives "A_3": later underscores stay in the name.
    return pos == std::string_view::npos ? std::string() : std::string(key.substr(pos + 1));
}

std::string CategoryOfPaperKey(std::string_view key) {
    // Without "_" find returns npos, and substr then takes the whole key.
    return std::string(key.substr(0, key.find('_')));
}

std::string DropLastChars(std::string_view text, size_t n) {
    const size_t count = common::textchars::CharCount(text);
    // The comparison keeps count - n from wrapping around, as both are unsigned. Seven characters
    // less five leave two; four less five give "".
    return count <= n ? std::string() : common::textchars::LeftChars(text, count - n);
}

bool PaperKeyEndsWith(std::string_view key, std::string_view word) {
    // Exactly four characters are compared, so the word passed in must have four.
    return common::textchars::RightChars(key, 4) == word;
}

std::string ComposedPaperName(std::string_view rule, std::string_view subject, int serial) {
    std::string name = "(";
    name += rule;
    name += ')';
    name += subject;
    name += std::to_string(serial);
    return name;
}

std::string ChapterPaperName(std::string_view subject, std::string_view chapter, int serial) {
    std::string name(subject);
    name += chapter;
    name += std::to_string(serial);
    return name;
}

// Rule word and category differ in places: rule 错题试卷 is filed under 错次试卷, while 错题重做 is filed
// under 错题试卷. Rule "星级" with extra "3", subject "S" and serial 7 gives "星级试卷_(3星)S7". These keys
// end in the serial, so PaperKeyEndsWith does not take them for derived papers.
std::optional<std::string> FinalPaperKey(std::string_view rule, std::string_view extra, int serial,
                                         const RuleNames& names) {
    const std::string& s = names.subject;
    const std::string x(extra);
    if (rule == "星级") return PaperKeyOf("星级试卷", ComposedPaperName(x + "星", s, serial));
    if (rule == "精华") return PaperKeyOf("精华试卷", ComposedPaperName("精华", s, serial));
    if (rule == "关键字")
        return PaperKeyOf("知识点试卷", ComposedPaperName("关键字-" + x, s, serial));
    if (rule == "错次") return PaperKeyOf("错次试卷", ComposedPaperName("错次" + x, s, serial));
    if (rule == "分类")
        return PaperKeyOf("细分试卷", ComposedPaperName(names.practiceClass, s, serial));
    if (rule == "错题试卷") return PaperKeyOf("错次试卷", ComposedPaperName("错题试卷", s, serial));
    if (rule == "错题重做") return PaperKeyOf("错题试卷", ComposedPaperName("错题试卷", s, serial));
    if (rule == "全") return PaperKeyOf("综合试卷", ComposedPaperName("智能组卷全", s, serial));
    if (rule == "自定") return PaperKeyOf("综合试卷", ComposedPaperName("智能组卷", s, serial));
    if (rule == "章节") return PaperKeyOf("综合试卷", ChapterPaperName(s, names.chapter, serial));
    return std::nullopt;
}

std::string ClassifiedListCategory(std::string_view nodeKey) {
    if (nodeKey.starts_with("K_")) nodeKey.remove_prefix(2);
    return std::string(nodeKey);
}

// "K_S_C_1_2" becomes "S_C_1_2_分类试卷". The category part contains "_" here, so CategoryOfPaperKey
// would return just "S"; NodeKeyOfClassifiedPaper is the way back.
std::string ClassifiedPaperKey(std::string_view nodeKey) {
    return PaperKeyOf(ClassifiedListCategory(nodeKey), kClassifiedWord);
}

std::string NodeKeyOfClassifiedPaper(std::string_view paperKey) {
    // Five characters are "_" and the four-character word. The ending is not tested, so the caller
    // must pass a classified paper's key.
    return "K_" + DropLastChars(paperKey, 5);
}

}  // namespace tavlen::papers

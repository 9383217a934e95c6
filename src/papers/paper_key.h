#pragma once
// Paper keys and the names of composed papers.
//
// A stored paper is the 测试表 rows of one 卷号 (its PaperKey); a listed paper also has a
// 试卷表 row (试卷名称, 试卷类别) whose key is 试卷类别 + "_" + 试卷名称. Keys are cut by
// characters (UTF-16 units), never by bytes.
#include <optional>
#include <string>
#include <string_view>

namespace tavlen::papers {

// 卷号 of the scratch rows of a composition in progress.
inline constexpr std::string_view kScratchPaperKey = "临时试卷";
// The four-character words that end the keys of classified and derived papers.
inline constexpr std::string_view kClassifiedWord = "分类试卷";
inline constexpr std::string_view kWrongWord = "错题试卷";
inline constexpr std::string_view kUndoneWord = "未做试题";
// 试卷名称 of the listed classified paper (name and category trade places).
inline constexpr std::string_view kClassifiedListName = "分类试卷";

// Category + "_" + name.
std::string PaperKeyOf(std::string_view category, std::string_view name);
// The text after the first "_" (the 试卷名称 of a listed paper's key); "" without "_".
std::string NameOfPaperKey(std::string_view key);
// The text before the first "_" (the 试卷类别); the whole key without "_".
std::string CategoryOfPaperKey(std::string_view key);

// The text without its last n characters ("" when shorter).
std::string DropLastChars(std::string_view text, size_t n);
// True when the key's last four characters are the word.
bool PaperKeyEndsWith(std::string_view key, std::string_view word);

// Name of a composed paper: "(<rule>)<subject><serial>".
std::string ComposedPaperName(std::string_view rule, std::string_view subject, int serial);
// Name of a chapter paper: "<subject><chapter><serial>".
std::string ChapterPaperName(std::string_view subject, std::string_view chapter, int serial);

// What the finishing stage needs to name the paper of a rule word.
struct RuleNames {
    std::string subject{};        // subject of the composition
    std::string chapter{};        // the chapter of a chapter paper (first chosen chapter)
    std::string practiceClass{};  // the practice state of a "分类" paper
};

// The key of the final rows for a rule word ("星级", "精华", "关键字", "错次", "分类",
// "错题试卷", "错题重做", "全", "自定", "章节"); nullopt for any other word.
std::optional<std::string> FinalPaperKey(std::string_view rule, std::string_view extra, int serial,
                                         const RuleNames& names);

// Classified papers. A chapter node key is "K_<subject>_<category>_<chapter>_<k>"; its paper
// key is the node key without "K_", followed by "_分类试卷".
std::string ClassifiedPaperKey(std::string_view nodeKey);
// The node key of a classified paper key: "K_" + the key without its last five characters.
std::string NodeKeyOfClassifiedPaper(std::string_view paperKey);
// The 试卷类别 of the listed classified paper: the node key without "K_".
std::string ClassifiedListCategory(std::string_view nodeKey);

}  // namespace tavlen::papers

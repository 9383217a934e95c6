#pragma once
// Classified papers: the paper of a chapter node of a paper tree, composed anew from the bank
// whenever the node is chosen or the paper is about to start. The node key is
// "K_<subject>_<category>_<chapter>_<k>"; the paper holds every bank question of that subject,
// category and chapter whose kind tklrtxb lists, kinds in 序列 order and questions in 题号
// order, numbered 1..N. Only the classified paper composed last is listed in 试卷表.
#include <string>
#include <string_view>

#include "papers/papers_context.h"

namespace tavlen::papers {

// Where the node key came from; the columns written differ slightly by place.
enum class ClassifiedSource {
    MainTree,      // the main window's tree: no texts, joined compound keys, kind order
    CurrentPaper,  // the current paper's key, before it starts: texts, bank keys
    PracticeTree,  // the practice window's tree: as CurrentPaper
    ChooserTree,   // the paper chooser's tree: texts, bank keys, kind order
};

// Composes the classified paper of the node key in one transaction; returns its paper key, or
// the error of a composition that failed and was rolled back.
Result<std::string> ComposeClassifiedPaper(PapersContext& ctx, std::string_view nodeKey,
                                           ClassifiedSource source);

// Shown when a classified paper cannot be composed.
inline constexpr const char* kClassifiedFailedMessage = "试卷生成出错！分类试卷未能生成。";

// The composers of each place; each returns the paper key, which the caller puts into
// TestSession::paperKey before starting the paper; a composition that failed is shown and
// gives "".
std::string Zjsj2(papers::PapersContext& ctx, const std::string& nodeKey);
// From the current paper's key (TestSession::paperKey, a classified paper key).
std::string ZjsjZj(papers::PapersContext& ctx);
std::string Zjsjlx(papers::PapersContext& ctx, const std::string& nodeKey);
std::string Zjsjts(papers::PapersContext& ctx, const std::string& nodeKey);

}  // namespace tavlen::papers

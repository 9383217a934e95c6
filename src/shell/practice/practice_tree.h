#pragma once
// The practice window's paper tree: the subject, its categories and chapters from the bank,
// then the six roots of stored papers with the papers of the subject under each.
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace tavlen::shell {

struct PracticeTreeNode {
    std::string key;        // TreeNodeKey
    std::string parentKey;  // "" for a top-level node
    std::string text;
    bool firstPicture = false;  // subjects and roots
};

// The texts of the six roots of stored papers, in tree order.
inline constexpr const char* kPracticePaperRoots[] = {"综合试卷", "错次试卷",   "星级试卷",
                                                      "精华试卷", "知识点试卷", "细分试卷"};

// The nodes of the subject's tree, parents before children; a failing read leaves its part out.
std::vector<PracticeTreeNode> BuildPracticeTree(platform::db::Database& bank,
                                                platform::db::Database& work,
                                                const std::string& subject);

}  // namespace tavlen::shell

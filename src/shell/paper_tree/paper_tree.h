#pragma once
// The paper tree of the main window (trv): the chosen subject with its categories and
// chapters, the roots of the stored papers and the predicted papers that the server lists.
// Keys (TreeNodeKey): "Root<j>" a subject, "Root_<category><c>" a category, "K_<subject>_
// <category>_<chapter>_<n>" a chapter, "Root<s+k>" a fixed root, "H_<paper name>" a stored
// paper. c and n count over the whole tree from 0 and never restart under a new parent.
#include <string>
#include <string_view>
#include <vector>

#include "papers/papers_context.h"
#include "shell/paper_tree/node_tree.h"
#include "shell/paper_tree/predicted_papers.h"

namespace tavlen::shell {

inline constexpr const char* kPredictedRoot = "押题试卷";

// The fixed roots in the order they stand; k is the number behind the subject count.
struct FixedRoot {
    int k;
    const char* text;
};
inline constexpr FixedRoot kStoredPaperRoots[] = {
    {0, "综合试卷"}, {1, "错次试卷"},   {2, "星级试卷"},
    {3, "精华试卷"}, {4, "知识点试卷"}, {6, "细分试卷"},
};
inline constexpr int kPredictedRootK = 5;
// At most this many predicted chapters are listed.
inline constexpr int kMaxPredictedChapters = 21;

// Part k (1 = subject, 2 = category, 3 = chapter) of a "K_" key; "" when it has fewer parts.
std::string ChapterKeyPart(std::string_view key, int k);
// The PaperKey of a chapter's classified paper: the key from its third character and
// "_分类试卷".
std::string ClassifiedPaperKeyOf(std::string_view chapterKey);

class PaperTree {
  public:
    PaperTree(papers::PapersContext& ctx, PredictedPapers& predicted)
        : ctx_(ctx), predicted_(predicted) {}

    // LoadTreeview2: the tree at start. With a subject, that subject only; without one, every
    // subject except firstSubjectItem (the first item of the subject list).
    void LoadTreeview2(const std::string& subject, const std::string& firstSubjectItem);
    // The tree of exactly that subject (xskmF); empty for an empty subject.
    void BuildForSubject(const std::string& subject);

    const NodeTree& nodes() const { return tree_; }
    // The number of subject rows of the last build (s).
    int subjectCount() const { return subjectCount_; }
    // Counts the builds, so that a view knows when to redraw.
    int revision() const { return revision_; }

  private:
    void Build(const std::vector<std::string>& subjects, const std::string& paperSubject);
    void SjmcTree(const std::string& category, int rootIndex, const std::string& subject);
    void SjmcTreeYt(const std::string& category, int rootIndex, const std::string& subject,
                    int& chapterCounter);

    papers::PapersContext& ctx_;
    PredictedPapers& predicted_;
    NodeTree tree_;
    int subjectCount_ = 0;
    int revision_ = 0;
};

}  // namespace tavlen::shell

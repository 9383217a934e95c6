/*
 * Builds the tree as a flat list in which nodes refer to their parent by key: first the subject
 * with its categories and chapters from the bank, then the stored papers from the work database.
 * The key prefixes matter to the click handler, which opens "K_" and "H_" nodes and ignores those
 * starting with "Root". An empty subject gives no nodes at all.
 */
#include "shell/practice/practice_tree.h"

#include "common/database/bank_store.h"
#include "papers/paper_tables.h"

namespace tavlen::shell {
namespace {

// The texts read; none when the read failed.
std::vector<std::string> Texts(Result<std::vector<std::string>> read) {
    return read ? std::move(read).value() : std::vector<std::string>{};
}

}  // namespace

std::vector<PracticeTreeNode> BuildPracticeTree(platform::db::Database& bank,
                                                platform::db::Database& work,
                                                const std::string& subject) {
    std::vector<PracticeTreeNode> nodes;
    if (subject.empty()) return nodes;
    const auto subjects = Texts(common::ReadSubjectIfPresent(bank, subject));
    // The counters run on across subjects and categories, so equal names still get different keys.
    int categoryNo = 0, chapterNo = 0;
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const std::string km = subjects[i];
        const std::string root = "Root" + std::to_string(i);
        nodes.push_back({root, "", km, true});
        for (const std::string& category : Texts(common::ReadSubjectCategories(bank, km))) {
            const std::string ckey = "Root_" + category + std::to_string(categoryNo++);
            nodes.push_back({ckey, root, category, false});
            for (const std::string& chapter : Texts(common::ReadChapters(bank, category, km))) {
                nodes.push_back(
                    {"K_" + km + "_" + category + "_" + chapter + "_" + std::to_string(chapterNo++),
                     ckey, chapter, false});
            }
        }
    }
    const int n = static_cast<int>(subjects.size());
    for (int r = 0; r < 6; ++r) {
        // Numbering continues after the subjects: with one subject at Root0 the stored roots are
        // Root1 to Root6, with none Root0 to Root5.
        const std::string root = "Root" + std::to_string(n + r);
        nodes.push_back({root, "", kPracticePaperRoots[r], true});
        for (const std::string& name :
             Texts(papers::ReadPaperNames(work, kPracticePaperRoots[r], subject))) {
            nodes.push_back({"H_" + name, root, name, false});
        }
    }
    return nodes;
}

}  // namespace tavlen::shell

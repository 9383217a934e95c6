/*
 * Builds the keyed nodes of the paper tree from three sources: subjects, categories and chapters
 * of the bank, names of stored papers in the work database, and predicted chapters from the
 * server. Both public loaders end in Build, which clears the old tree, raises the revision and
 * adds parents before children. The keys carry running numbers and names, and ChapterKeyPart and
 * ClassifiedPaperKeyOf take chapter keys apart again.
 */
#include "shell/paper_tree/paper_tree.h"

#include "common/database/bank_lists.h"
#include "common/database/bank_store.h"
#include "papers/paper_tables.h"

namespace tavlen::shell {
namespace {

// The texts read, or none: an unreadable list is logged and the tree shows it empty.
std::vector<std::string> Listed(platform::log::Log& log, Result<std::vector<std::string>> read,
                                const char* what) {
    if (read) return std::move(read).value();
    log.Write(std::string(what) + " unreadable", read.error());
    return {};
}

}  // namespace

// Walks from one underscore to the next, counting parts from 0: for "K_A_B_C_7", k = 2 gives "B"
// and k = 5 gives "". The numbering holds only while the names inside the key contain no
// underscore.
std::string ChapterKeyPart(std::string_view key, int k) {
    int part = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = key.find('_', start);
        // For the last part end is npos; substr then cuts at the end of the key, so no special
        // case is needed.
        if (part == k) return std::string(key.substr(start, end - start));
        if (end == std::string_view::npos) return "";
        start = end + 1;
        ++part;
    }
}

// Drops the leading "K_" and keeps the running number: "K_A_B_C_7" becomes "A_B_C_7_分类试卷".
std::string ClassifiedPaperKeyOf(std::string_view chapterKey) {
    return std::string(chapterKey.size() > 2 ? chapterKey.substr(2) : "") + "_分类试卷";
}

void PaperTree::LoadTreeview2(const std::string& subject, const std::string& firstSubjectItem) {
    const bool chosen = !subject.empty();
    auto subjects = chosen ? common::ReadSubjectIfPresent(ctx_.bank(), subject)
                           : common::ReadSubjectsExceptDescending(ctx_.bank(), firstSubjectItem);
    Build(Listed(ctx_.log, std::move(subjects), "subjects"), subject);
}

void PaperTree::BuildForSubject(const std::string& subject) {
    // An empty subject also raises the revision, so that a view redraws the emptied tree.
    if (subject.empty()) {
        tree_.Clear();
        ++revision_;
        subjectCount_ = 0;
        return;
    }
    Build(Listed(ctx_.log, common::ReadSubjectIfPresent(ctx_.bank(), subject), "subjects"),
          subject);
}

void PaperTree::Build(const std::vector<std::string>& subjects, const std::string& paperSubject) {
    tree_.Clear();
    ++revision_;
    const int s = static_cast<int>(subjects.size());
    subjectCount_ = s;
    int c = 0;
    int n = 0;
    for (int j = 0; j < s; ++j) {
        const std::string& subject = subjects[static_cast<std::size_t>(j)];
        const std::string subjectKey = "Root" + std::to_string(j);
        tree_.Add("", subjectKey, subject, true);
        const auto categories = common::SubjectCategories(ctx_.bank(), subject);
        for (const std::string& category : categories) {
            // Predicted papers found in the bank get no nodes here, since SjmcTreeYt lists them
            // from the server. Their categories and chapters still use up numbers of c and n, so
            // the numbers in the tree can have gaps.
            const bool listed = category != kPredictedRoot;
            const std::string categoryKey = "Root_" + category + std::to_string(c++);
            if (listed) tree_.Add(subjectKey, categoryKey, category, true);
            const auto chapters =
                Listed(ctx_.log, common::ReadChapters(ctx_.bank(), category, subject), "chapters");
            for (const std::string& chapter : chapters) {
                const std::string key =
                    "K_" + subject + "_" + category + "_" + chapter + "_" + std::to_string(n++);
                if (listed) tree_.Add(categoryKey, key, chapter, false);
            }
        }
    }
    for (const FixedRoot& root : kStoredPaperRoots) {
        // Fixed roots continue the numbering of the subjects: with one subject (s = 1) they are
        // "Root1" to "Root5" and "Root7", and "Root6" is left for the predicted papers.
        tree_.Add("", "Root" + std::to_string(s + root.k), root.text, true);
    }
    for (const FixedRoot& root : kStoredPaperRoots) {
        SjmcTree(root.text, s + root.k, paperSubject);
    }
    SjmcTreeYt(kPredictedRoot, s + kPredictedRootK, paperSubject, n);
}

void PaperTree::SjmcTree(const std::string& category, int rootIndex, const std::string& subject) {
    const auto names =
        Listed(ctx_.log, papers::ReadPaperNames(ctx_.work(), category, subject), "papers");
    const std::string rootKey = "Root" + std::to_string(rootIndex);
    // Keys are unique over the whole tree, so a name already listed under an earlier root is not
    // added a second time.
    for (const std::string& name : names) tree_.Add(rootKey, "H_" + name, name, false);
}

void PaperTree::SjmcTreeYt(const std::string& category, int rootIndex, const std::string& subject,
                           int& chapterCounter) {
    const auto chapters = predicted_.ListChapters(category, subject);
    // Without chapters from the server the predicted root is left out altogether, unlike the
    // stored-paper roots, which stand even when empty.
    if (chapters.empty()) return;
    const std::string rootKey = "Root" + std::to_string(rootIndex);
    tree_.Add("", rootKey, kPredictedRoot, true);
    int listed = 0;
    for (const std::string& chapter : chapters) {
        // An empty entry or "error" ends the list rather than being skipped; the count ends it
        // after 21 chapters.
        if (listed++ == kMaxPredictedChapters || chapter.empty() || chapter == "error") break;
        // Counts on from the bank's chapters, raised before use: after five of them (0 to 4) n is
        // 5 and the first key here ends in 6.
        ++chapterCounter;
        tree_.Add(
            rootKey,
            "K_" + subject + "_" + category + "_" + chapter + "_" + std::to_string(chapterCounter),
            chapter, false);
    }
}

}  // namespace tavlen::shell

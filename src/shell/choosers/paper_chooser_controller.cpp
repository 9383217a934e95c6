/*
 * Builds a tree of subjects, categories and chapters from the question bank and turns a click on a
 * chapter into the session's current paper. The node keys steer the click: "Root" starts the keys
 * of the two upper levels, which cannot be chosen, and "K_" those of chapters, from which the
 * paper is composed.
 */
#include "shell/choosers/paper_chooser_controller.h"

#include "common/database/bank_lists.h"
#include "common/database/bank_store.h"
#include "papers/classified_paper.h"
#include "papers/current_paper.h"
#include "shell/paper_tree/paper_tree.h"

namespace tavlen::shell {
void PaperChooser::Form_Load() {
    hint_ = kPaperChooserHint;
    if (tree_.empty()) LoadTreeview2();
}

void PaperChooser::Form_Activate() {
    ctx_.session.paperViewCurrent = true;
    hint_ = kPaperChooserHint;
}

void PaperChooser::LoadTreeview2() {
    auto& bank = ctx_.bank();
    const auto read = common::ReadNamedSubjectsDescending(bank);
    if (!read) ctx_.log.Write("subjects unreadable", read.error());
    // A failed read counts as no subjects; the tree then stays empty and the next Form_Load reads
    // again.
    const std::vector<std::string> subjects = read.value_or({});
    // i and j run on across all subjects, so a category X under two subjects gets keys such as
    // "Root_X0" and "Root_X1".
    int i = 0;
    int j = 0;
    for (std::size_t k = 0; k < subjects.size(); ++k) {
        const std::string& subject = subjects[k];
        const std::string subjectKey = "Root" + std::to_string(k);
        tree_.Add("", subjectKey, subject, true);
        // The node at position k + 1 in the order of adding is the one expanded.
        if (k < tree_.nodes().size()) expanded_.insert(tree_.nodes()[k].key);
        for (const std::string& category : common::SubjectCategories(bank, subject)) {
            const std::string categoryKey = "Root_" + category + std::to_string(i++);
            tree_.Add(subjectKey, categoryKey, category, true);
            const auto chapters = common::ReadChapters(bank, category, subject);
            if (!chapters) ctx_.log.Write("chapters unreadable", chapters.error());
            for (const std::string& chapter : chapters.value_or({})) {
                tree_.Add(
                    categoryKey,
                    "K_" + subject + "_" + category + "_" + chapter + "_" + std::to_string(j++),
                    chapter, false);
            }
        }
    }
}

bool PaperChooser::trv_Click(const std::string& key) {
    if (key.empty() || key.rfind("Root", 0) == 0 || tree_.Find(key) == nullptr) return false;
    if (key.rfind("K", 0) != 0) return false;
    // A click on the chapter of the current paper composes nothing, so the running paper is kept.
    if (ClassifiedPaperKeyOf(key) == ctx_.session.paperKey) return false;
    papers::SetCurrentPaper(ctx_, papers::Zjsjts(ctx_, key));
    ctx_.session.paperViewCurrent = false;
    return true;
}

}  // namespace tavlen::shell

/*
 * Turns the choices of the redo dialog into a running paper. Form_Load and Combokm_Click fill the
 * state and Listlb_ItemCheck edits it; Command1_Click then reads it, composes the paper and starts
 * it. The composing call reports back through the shared session: composedPaperKey holds the new
 * paper's key, or stays empty when there is none.
 */
#include "shell/choosers/redo_chooser_controller.h"

#include <algorithm>

#include "common/database/bank_store.h"
#include "papers/criteria_paper.h"
#include "papers/current_paper.h"
#include "papers/paper_commands.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"

namespace tavlen::shell {
void Frmctcz::Form_Load(const std::string& mainSubject) {
    state_ = {};
    auto subjects = common::ReadSubjects(ctx_.bank());
    // A failed read is logged and gives an empty list, so no subject gets chosen and
    // Command1_Click stops at its first check.
    if (!subjects) ctx_.log.Write("subjects unreadable", subjects.error());
    state_.subjects = subjects.value_or({});
    const auto& s = state_.subjects;
    const auto found = std::find(s.begin(), s.end(), mainSubject);
    if (found != s.end()) Combokm_Click(static_cast<int>(found - s.begin()));
}

void Frmctcz::Combokm_Click(int index) {
    if (index < 0 || index >= static_cast<int>(state_.subjects.size())) return;
    state_.subject = index;
    // Cleared before the read, so a failed read shows no categories instead of those of the
    // subject chosen before.
    state_.categories.clear();
    auto categories =
        common::ReadSubjectCategories(ctx_.bank(), state_.subjects[static_cast<size_t>(index)]);
    if (!categories) ctx_.log.Write("categories unreadable", categories.error());
    for (auto& text : categories.value_or({})) state_.categories.push_back({std::move(text), true});
}

void Frmctcz::Listlb_ItemCheck(int index, bool ticked) {
    if (index < 0 || index >= static_cast<int>(state_.categories.size())) return;
    state_.categories[static_cast<size_t>(index)].ticked = ticked;
}

bool Frmctcz::Command1_Click() {
    if (state_.subject < 0) {
        ctx_.prompt.Message(kRedoNoSubject);
        return false;
    }
    std::vector<std::string> ticked;
    for (const auto& c : state_.categories)
        if (c.ticked) ticked.push_back(c.text);
    if (ticked.empty()) {
        ctx_.prompt.Message(kRedoNoCategory);
        return false;
    }
    const std::string subject = state_.subjects[static_cast<size_t>(state_.subject)];
    auto& s = ctx_.session;
    state_.openEnabled = false;
    // The key of an earlier composition must go first: an empty key after CmdCtcz is the sign that
    // no paper was made.
    s.composedPaperKey.clear();
    papers::CmdCtcz(ctx_, panel_, subject, ticked);
    if (s.composedPaperKey.empty()) {
        // The button works again for another try; after a success it stays disabled, as the dialog
        // unloads.
        state_.openEnabled = true;
        return false;
    }
    tree_.xskm_Click(subject);
    papers::SetCurrentPaper(ctx_, s.composedPaperKey);
    s.questionSubject = subject;
    papers::buttks_Click(ctx_);
    // Runs after buttks_Click because it needs a running test. A failure here is reported, but the
    // result stays true.
    if (state_.clearAnswers && s.TestRunning())
        (void)platform::ui::ReportFailure(ctx_.prompt, ctx_.log, papers::ClearPaperAnswers(ctx_),
                                          papers::kClearFailedMessage);
    return true;
}

}  // namespace tavlen::shell

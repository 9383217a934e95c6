/*
 * Loads a question's note for editing and stores it on confirmation. Loading and typing both go
 * through SetText, so one length limit covers both.
 */
#include "shell/records/note_controller.h"

#include "common/util/text_chars.h"
#include "papers/study_records.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"

namespace tavlen::shell {

void Frmpz::pztha(const std::string& subject, const std::string& id, int n) {
    n_ = n;
    // FitEdit takes the held text into account, so the previous question's note must be gone
    // before the new one is set.
    state_.txtpz.clear();
    SetText(papers::GetQuestionStudyField(ctx_, subject, id, papers::StudyField::bj));
    state_.label1 = "请输入或修改本试题(第" + std::to_string(n) + "题)的批注：";
}

const std::string& Frmpz::SetText(const std::string& text) {
    state_.txtpz = common::textchars::FitEdit(state_.txtpz, text, kNoteMaxChars);
    return state_.txtpz;
}

void Frmpz::Command1_Click() {
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log,
                                     papers::ZjsjUpdatePz(ctx_, n_, state_.txtpz),
                                     kNoteFailedMessage))
        return;
    // Only a stored note makes the paper view out of date.
    ctx_.session.paperViewCurrent = false;
    state_.open = false;
}

}  // namespace tavlen::shell

/*
 * Opens the study-progress report and, when a factory for it was supplied, the skin chooser. Both
 * run through exec(), so a call returns only after its window has closed, and the window object
 * lasts no longer than that call.
 */
#include "app/main_window/main_window_dialogs.h"

#include "app/progress/study_progress_window.h"

namespace tavlen::app {

bool MainWindowDialogs::Handles(shell::Dialog dialog) const {
    return dialog == shell::Dialog::StudyProgress ||
           (dialog == shell::Dialog::SkinChooser && p_.newSkinChooser);
}

void MainWindowDialogs::Open(shell::Dialog dialog) {
    if (dialog == shell::Dialog::StudyProgress) {
        OpenStudyProgress(-1);
    } else if (dialog == shell::Dialog::SkinChooser && p_.newSkinChooser) {
        p_.newSkinChooser(p_.owner())->exec();
    }
}

void MainWindowDialogs::OpenStudyProgress(int i) {
    papers::PapersContext& ctx = p_.ctx;
    Frmxxjd window(
        StudyProgressParts{ctx.bank(), ctx.dbs.bankMemo, ctx.work(), ctx.appPath,
                           ctx.session.subjects, p_.state.subjectText, ctx.prompt, ctx.log},
        p_.owner());
    // A negative i, such as the -1 from Open, skips this step and leaves the window with the
    // subject text it was built with.
    if (i >= 0) window.kmjd(i);
    window.exec();
}

}  // namespace tavlen::app

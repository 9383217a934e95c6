/*
 * Routes the commands a page sends to the question chooser, the study records and the dialogs. The
 * handlers run later and hold the chooser, context and dialogs by reference, so those objects must
 * outlive the bindings. The dialog commands test their number here; the question chooser tests its
 * own.
 */
#include "shell/choosers/chooser_commands.h"

#include "papers/study_records.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"

namespace tavlen::shell {

void BindQuestionChooserCommands(pages::Classhtml& ct, QuestionChooser& chooser,
                                 std::function<void()> close) {
    const ChooserCommandNames names = CommandNames(chooser.kind());
    pages::BindCommand(ct, names.describe, [&chooser](int n) { chooser.thxx2(n); });
    pages::BindCommand(ct, names.choose, [&chooser, close = std::move(close)](int n) {
        if (chooser.xtjr2(n)) close();
    });
}

void BindQuestionDialogCommands(pages::Classhtml& ct, papers::PapersContext& ctx,
                                QuestionDialogs& dialogs) {
    auto& s = ctx.session;
    // Questions count from 1. The size is read at each call, so the limit follows a change of
    // paper after binding.
    auto inPaper = [&s](int n) { return n >= 1 && n <= s.QuestionArraySize(); };
    pages::BindCommand(ct, "Getbj", [&ctx, inPaper](int n) {
        if (!inPaper(n)) return;
        (void)platform::ui::ReportFailure(ctx.prompt, ctx.log, papers::ZjsjUpdateBj(ctx, n),
                                          papers::kTrackFailedMessage);
    });
    pages::BindCommand(ct, "Getpz", [&dialogs, inPaper](int n) {
        if (inPaper(n)) dialogs.OpenNote(n);
    });
    pages::BindCommand(ct, "Getfk", [&dialogs, inPaper](int n) {
        if (inPaper(n)) dialogs.OpenFeedback(n);
    });
    for (const char* rating : {"xjstlx", "jhstlx"}) {
        pages::BindCommand(ct, rating, [&dialogs, inPaper](int n) {
            if (inPaper(n)) dialogs.OpenRating(n);
        });
    }
    pages::BindCommand(ct, "kmjd", [&dialogs, &s](int i) {
        // Subjects count from 0, unlike questions: with 3 subjects, 0 to 2 are accepted.
        if (i >= 0 && i < static_cast<int>(s.subjects.size())) dialogs.OpenStudyProgress(i);
    });
}

}  // namespace tavlen::shell

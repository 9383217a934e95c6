// The main window's "高级复习" launcher: the advanced-review window, modal over the main window.
#include "app/choosers/paper_chooser_dialog.h"
#include "app/display/display_settings_dialog.h"
#include "app/main_window/main_window.h"
#include "app/main_window/main_window_assembly.h"
#include "shell/base/not_available.h"

namespace tavlen::app {

void MainWindowAssembly::OpenAdvancedReview() {
    // A second request while a review window is open does nothing. For the next launch to work,
    // review_ must read as null again once the window below is gone.
    if (review_) return;
    auto notAvailable = [this] { ctx_.prompt.Message(shell::kNotAvailableYet); };
    ReviewWindow window(
        core_, edition_.VersionText,
        {.unloadNoticePopup = [this] { studyWindows_.UnloadNoticePopup(); },
         .candidateInfo = [this](QWidget* over) { records_->OpenCandidateInfo(over); },
         .calculator =
             [this, notAvailable](QWidget* over) {
                 // Without a calculator factory the user gets the message, and the empty factory
                 // is not called.
                 if (!newCalculator_) return notAvailable();
                 newCalculator_(over)->exec();
             },
         .questionChooser = [this] { OpenQuestionChooser(review_.data()); },
         .paperChooser =
             [this] {
                 PaperChooserDialog(
                     ctx_, [this] { ShowPaperManagement(); }, review_.data())
                     .Choose();
             },
         .displayDialog = [this] { displayDialog_().exec(); },
         .note = [this](int n) { questionDialogs_.OpenNote(n); }},
        view_.get());
    // Must be set before Run(): the question and paper choosers read review_ only when they are
    // opened, and use it as the window to open over.
    review_ = &window;
    window.Run();
    view_->Redraw();
}

}  // namespace tavlen::app

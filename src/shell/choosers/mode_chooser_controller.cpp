/*
 * Empties the session's study mode on load, then tries the updater swap, whose failure is only
 * logged so that the choice can go on. A click finds the mode by its button's caption.
 */
#include "shell/choosers/mode_chooser_controller.h"

#include "shell/update/update_settings.h"

namespace tavlen::shell {

void Frmselect::Form_Load() {
    session_.studyMode = papers::StudyMode::None;
    if (Status s = SwapInDeliveredUpdater(swap_.appPath, swap_.publicKeyHex); !s) {
        swap_.log.Write("updater swap", s.error());
    }
}

bool Frmselect::Command1_Click(int index) {
    if (index < 0 || index > 3) return false;
    session_.studyMode = papers::StudyModeFromText(kModeButtons[index]);
    return true;
}

}  // namespace tavlen::shell

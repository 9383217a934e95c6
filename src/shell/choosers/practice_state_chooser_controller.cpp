/*
 * Empties the panel's practice state on load and fills it with the caption of the clicked button;
 * an index out of range leaves it as it was.
 */
#include "shell/choosers/practice_state_chooser_controller.h"

namespace tavlen::shell {

void Frmxfsj::Form_Load() {
    caption_ = "Tavlen系统" + versionText_;
    panel_.practiceState.clear();
}

bool Frmxfsj::cmdxf_Click(int index) {
    if (index < 0 || index >= kPracticeStateButtonCount) return false;
    panel_.practiceState = kPracticeStateButtons[index];
    return true;
}

}  // namespace tavlen::shell

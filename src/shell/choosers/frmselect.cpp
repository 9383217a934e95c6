/*
 * Finds the study mode by the clicked button's caption; an index outside 0 to 3 changes nothing.
 */
#include "shell/choosers/frmselect.h"

namespace tavlen::shell {

bool Frmselect::Command1_Click(int index) {
    if (index < 0 || index > 3) return false;
    session_.studyMode = papers::StudyModeFromText(kModeButtons[index]);
    return true;
}

}  // namespace tavlen::shell

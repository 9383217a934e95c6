/*
 * Runs the dialog set in a slot, or shows the not-available message for an empty slot.
 */
#include "shell/main_window/unbuilt_windows.h"

#include "shell/base/not_available.h"

namespace tavlen::shell {

void QuestionDialogSlots::Open(const std::function<void(int)>& dialog, int n) {
    if (dialog)
        dialog(n);
    else
        prompt_.Message(kNotAvailableYet);
}

}  // namespace tavlen::shell

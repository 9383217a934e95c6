/*
 * Answers with the fixed not-available message and does nothing else.
 */
#include "shell/unbuilt_windows.h"

#include "shell/not_available.h"

namespace tavlen::shell {

void UnbuiltQuestionDialogs::Say() {
    prompt_.Message(kNotAvailableYet);
}

}  // namespace tavlen::shell

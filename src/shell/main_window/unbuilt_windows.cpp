#include "shell/main_window/unbuilt_windows.h"

#include "shell/base/not_available.h"

namespace tavlen::shell {

void UnbuiltQuestionDialogs::Say() {
    prompt_.Message(kNotAvailableYet);
}

}  // namespace tavlen::shell

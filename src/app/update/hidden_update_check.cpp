/*
 * Keeps at most one loaded update window; one whose state says unloaded counts as absent, and the
 * next load replaces it.
 */
#include "app/update/hidden_update_check.h"

namespace tavlen::app {

void HiddenUpdateCheck::LoadUpdateCheck() {
    if (window()) return;
    window_ = newWindow_();
}

Frmupdate* HiddenUpdateCheck::window() const {
    return window_ && !window_->check().state().unloaded ? window_.get() : nullptr;
}

std::unique_ptr<Frmupdate> HiddenUpdateCheck::TakeLoaded() {
    if (!window()) return nullptr;
    return std::move(window_);
}

}  // namespace tavlen::app

/*
 * Reads the options into the panel, then redraws the view if one is set.
 */
#include "app/main_window/settings_tab.h"

namespace tavlen::app {

void SettingsTab::Load() {
    panel_.iniRead();
    Redraw();
}

void SettingsTab::Redraw() {
    if (view_) view_->Redraw();
}

}  // namespace tavlen::app

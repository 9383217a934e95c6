#pragma once
// The controller of the option panel at the top of the settings tab's frame (Framextsz). The
// main window's owner keeps it and reads the options through it at the load; the main window's
// view builds the panel that shows it.
#include <QPointer>

#include "app/settings/settings_panel_frame.h"
#include "shell/settings/settings_panel_controller.h"

namespace tavlen::app {

class SettingsTab {
  public:
    explicit SettingsTab(shell::SettingsPanelParts parts) : panel_(parts) {}
    SettingsTab(const SettingsTab&) = delete;
    SettingsTab& operator=(const SettingsTab&) = delete;

    // The panel that shows the options, once the window is built.
    void Show(SettingsPanelView& view) { view_ = &view; }
    // frmMain.iniRead, then the panel shows what it read.
    void Load();
    void Redraw();
    shell::SettingsPanel& panel() { return panel_; }

  private:
    shell::SettingsPanel panel_;
    QPointer<SettingsPanelView> view_;
};

}  // namespace tavlen::app

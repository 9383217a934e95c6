#pragma once
// The option panel placed at the top of the settings tab's frame (Framextsz), with its
// controller. The main window's owner keeps it and reads the options through it at the load.
#include <QPointer>

#include "app/settings/settings_panel_view.h"
#include "shell/settings/settings_panel.h"

namespace tavlen::app {

class FrmMainView;

class SettingsTab {
  public:
    // changed: redraws the rest of the window after each of the panel's events.
    SettingsTab(FrmMainView& view, shell::SettingsPanelParts parts, std::function<void()> changed);
    // The panel's widgets go with it: they refer to the controller.
    ~SettingsTab();
    SettingsTab(const SettingsTab&) = delete;
    SettingsTab& operator=(const SettingsTab&) = delete;

    // frmMain.iniRead, then the panel shows what it read.
    void Load();
    void Redraw();
    shell::SettingsPanel& panel() { return panel_; }

  private:
    shell::SettingsPanel panel_;
    QPointer<SettingsPanelView> view_;
};

}  // namespace tavlen::app

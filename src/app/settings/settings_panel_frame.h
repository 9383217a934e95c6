#pragma once
// The option panel "系统设置" of the settings tab: forwards each box, the time-limit box and the
// save button to SettingsPanel and redraws from it.
#include <QGroupBox>
#include <functional>

#include "shell/settings/settings_panel_controller.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tavlen::app {

class SettingsPanelView : public QGroupBox {
    Q_OBJECT
  public:
    // changed: redraws the rest of the window after each event (the save reports in the paper
    // panel's status line ts3).
    SettingsPanelView(shell::SettingsPanel& panel, std::function<void()> changed,
                      QWidget* parent = nullptr);

    void Redraw();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QCheckBox* Box(const char* name, const char* caption,
                   void (shell::SettingsPanel::*click)(bool));
    void Forward(const std::function<void()>& handler);

    shell::SettingsPanel& panel_;
    std::function<void()> changed_;
    QCheckBox *checkclip_, *check2_, *check1_, *check4_, *checkupdate_, *chkjp_;
    QLineEdit* txtcssj_;
};

}  // namespace tavlen::app

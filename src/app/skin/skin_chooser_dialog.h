#pragma once
// Frmhf: the skin chooser ("选择皮肤"). The decisions are SkinChooser's; this window lists the
// skin files, forwards the clicks and redraws its caption.
#include <QDialog>

#include "shell/skin/skin_chooser_controller.h"

class QListWidget;

namespace tavlen::app {

class Frmhf : public QDialog {
    Q_OBJECT
  public:
    Frmhf(shell::SkinChooserParts parts, QWidget* parent = nullptr);

    const shell::SkinChooser& chooser() const { return chooser_; }

  private:
    void Forward(void (shell::SkinChooser::*handler)());
    void Redraw();

    shell::SkinChooser chooser_;
    QListWidget* file1_ = nullptr;
};

}  // namespace tavlen::app

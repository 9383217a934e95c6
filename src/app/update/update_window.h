#pragma once
// Frmupdate: the update window ("Tavlen软件更新检查"). The check is UpdateWindow's; this window
// drives its timer, shows its status, bar and due files, and closes when it unloads itself.
#include <QDialog>
#include <QTimer>

#include "shell/update/update_controller.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tavlen::app {

class Frmupdate : public QDialog {
    Q_OBJECT
  public:
    Frmupdate(shell::UpdateWindowParts parts, QWidget* parent = nullptr);

    const shell::UpdateWindow& check() const { return check_; }

  private:
    void Tick();
    void Redraw();

    shell::UpdateWindow check_;
    QTimer timer1_;
    QLabel* label2_ = nullptr;
    QLabel* label1_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QListWidget* list1_ = nullptr;
    QPushButton* command1_ = nullptr;
};

}  // namespace tavlen::app

#pragma once
// The login window: shows frmLogin's LoginView and forwards the window's events to it. The
// readiness tick (Timer2) is a QTimer that runs while the controller wants it; a short timer
// looks for a probe's reply between its ticks.
#include <QDialog>
#include <QWidget>

#include "shell/login/login_controller.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tavlen::app {

class FrmLoginView : public QWidget {
    Q_OBJECT
  public:
    explicit FrmLoginView(shell::frmLogin& controller, QWidget* parent = nullptr);

    // Runs the controller's load and shows the window (unless the load ended the program).
    void Load();
    // Draws the controller's state.
    void Redraw();
    QTimer* timer2() const { return timer2_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Runs one controller handler and redraws.
    template <typename F>
    void Forward(F handler);

    shell::frmLogin& c_;
    QLineEdit* txtkh_ = nullptr;
    QLineEdit* txtPassword_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QCheckBox* checkzt_ = nullptr;
    QPushButton* xpButton1_ = nullptr;
    QPushButton* xpButton3_ = nullptr;
    QPushButton* xpButton2_ = nullptr;
    QLabel* label1_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QPlainTextEdit* text1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QTimer* timer2_ = nullptr;
    QTimer* probePoll_ = nullptr;
    bool drawing_ = false;  // controls being set from the state: no events forwarded
};

// Frmdlrz: the login log, shown modally.
class FrmdlrzView : public QDialog {
    Q_OBJECT
  public:
    FrmdlrzView(const std::string& text, QWidget* parent = nullptr);
};

class QtLoginLogWindow : public shell::LoginLogWindow {
  public:
    void ShowLog(const std::string& frmdlrzText) override;
};

}  // namespace tavlen::app

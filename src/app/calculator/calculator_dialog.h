#pragma once
// Frmjsq: the calculator dialog. The arithmetic is Calculator's; this window lays out its keys,
// forwards each click and redraws the display and the stack label.
#include <QDialog>

#include "shell/calculator/calculator_controller.h"

class QLabel;

namespace tavlen::app {

// The system clipboard.
class QtClipboard : public shell::CalculatorClipboard {
  public:
    void Clear() override;
};

class Frmjsq : public QDialog {
    Q_OBJECT
  public:
    Frmjsq(shell::CalculatorClipboard& clipboard, papers::RandomSource& random,
           QWidget* parent = nullptr);

    const shell::Calculator& calculator() const { return calc_; }

  private:
    void Redraw();

    shell::Calculator calc_;
    QLabel* label2_ = nullptr;
    QLabel* label1_ = nullptr;
};

}  // namespace tavlen::app

#pragma once
// frmtsxx: the progress popup ("提示信息") that a long page render shows modeless. It stays on the
// topmost layer whenever it is shown or resized.
#include <QWidget>

class QProgressBar;

namespace tavlen::app {

class FrmtsxxPopup : public QWidget {
    Q_OBJECT
  public:
    explicit FrmtsxxPopup(QWidget* parent = nullptr);
    QProgressBar& progressBar() { return *progressBar1_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QProgressBar* progressBar1_ = nullptr;
};

}  // namespace tavlen::app

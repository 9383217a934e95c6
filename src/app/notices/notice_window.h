#pragma once
// The notice window: shows online::frmTip's state at the bottom right of the screen, drives
// its one-second countdown and forwards its buttons; it fades out when the controller closes.
#include <QWidget>
#include <memory>

#include "online/notices/frm_tip.h"

class QLabel;
class QPushButton;
class QTimer;
class QWebEngineView;

namespace tavlen::app {

class WebPageBrowser;

class FrmTipView : public QWidget {
  public:
    // The controller must outlive the view; the view becomes its change receiver.
    FrmTipView(online::frmTip& tip, const QString& appPath, QWidget* parent = nullptr);
    ~FrmTipView() override;

    WebPageBrowser& page() { return *browser_; }

  private:
    void Redraw();
    void PlaceBottomRight();

    online::frmTip& tip_;
    QWebEngineView* view_ = nullptr;
    std::unique_ptr<WebPageBrowser> browser_;
    QLabel* label1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QTimer* timer2_ = nullptr;
    int shownRevision_ = 0;
};

}  // namespace tavlen::app

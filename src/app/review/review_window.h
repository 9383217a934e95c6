#pragma once
// FrmfzA3: the advanced-review window, shown modally over the main window. The decisions are
// FrmfzA3's (src/shell/review); this window lays out the controls, forwards their events, the
// keys (its keypad) and the clock, and redraws from the controller's state.
#include <QDialog>
#include <functional>
#include <map>
#include <memory>

#include "app/ui/qt_event_pump.h"
#include "app/ui/widget_declarations.h"
#include "shell/core_root.h"
#include "shell/review/review_controller.h"

namespace tavlen::app {

class KeypadFeed;
class WebPageBrowser;

// The dialogs the window opens, given by the main window. The calculator and the candidate
// information open over the window passed.
struct ReviewWindowDialogs {
    std::function<void()> unloadNoticePopup;
    std::function<void(QWidget* over)> candidateInfo;
    std::function<void(QWidget* over)> calculator;
    std::function<void()> questionChooser;
    std::function<void()> paperChooser;
    std::function<void()> displayDialog;
    std::function<void(int n)> note;
};

class ReviewWindow : public QDialog {
    Q_OBJECT
  public:
    ReviewWindow(shell::CoreRoot& core, const std::string& versionText,
                 const ReviewWindowDialogs& dialogs, QWidget* parent = nullptr);
    ~ReviewWindow() override;

    // Form_Load, then the window runs modally until it closes.
    int Run();
    // The exam clock ticked: the clock labels.
    void ClockTicked();
    // The time limit: the window's own dialogs close, then the window.
    void CloseForLimit();

    shell::FrmfzA3& controller() { return *controller_; }
    WebPageBrowser& page() { return *page_; }

  public slots:
    void done(int result) override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void Build();
    QWidget* BuildLeftPanel();
    QWidget* BuildRightPanel();
    void Redraw();
    void Connect(QAbstractButton* button, std::function<void()> handler);

    QtEventPump pump_;
    QWebEngineView* view_ = nullptr;
    std::unique_ptr<WebPageBrowser> page_;
    std::unique_ptr<shell::FrmfzA3> controller_;
    std::unique_ptr<KeypadFeed> keypadFeed_;
    bool drawing_ = false;
    QLabel* tsxx_ = nullptr;
    QPushButton* cmdjj_ = nullptr;
    QPushButton* unmarked_ = nullptr;  // SmartNetXpButton4
    QPushButton* marked_ = nullptr;    // buttred
    QPushButton* next_ = nullptr;
    QFrame* xpmenu_ = nullptr;
    QFrame* frame2_ = nullptr;
    QRadioButton* stars_[5] = {};
    QRadioButton* essential_ = nullptr;
    QRadioButton* ordinary_ = nullptr;
    QPlainTextEdit* txtpz_ = nullptr;
    QGridLayout* classGrid_ = nullptr;
    QLabel* picture1_ = nullptr;
    std::map<std::string, int> classRows_;
    QLabel* labkskm_ = nullptr;
    QLabel* labkksj_ = nullptr;
    QLabel* labsysj_ = nullptr;
    QLabel* labyysj_ = nullptr;
    QCheckBox* chkjp_ = nullptr;
};

}  // namespace tavlen::app

#pragma once
// frmTkLx: the practice window. The decisions are FrmTkLx's; this window lays out the
// controls, forwards their events and timers and redraws from the controller's state.
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "shell/core_root.h"
#include "shell/practice/practice_controller.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWebEngineView;

namespace tavlen::app {

class WebPageBrowser;

// What the window needs beside the core parts: the main window to hide and show, the two
// dialogs of its buttons and the dialogs of the page's icon row.
struct PracticeWindowServices {
    std::function<void()> showMain;
    std::function<void()> hideMain;
    std::function<void()> displayDialog;
    std::function<void()> calculator;
    shell::QuestionDialogs* questionDialogs = nullptr;  // must be set
};

class PracticeWindow : public QWidget {
    Q_OBJECT
  public:
    // Builds the window and its controller over the core, whose windows are attached (the
    // hand-in shows its results in the main window); Load() runs the controller's load.
    PracticeWindow(shell::CoreRoot& core, const std::string& versionText,
                   const PracticeWindowServices& services, QWidget* parent = nullptr);
    ~PracticeWindow() override;

    // Form_Load, then shows the window; false when it must not be shown (the window then
    // deletes itself later).
    bool Load();

    shell::FrmTkLx& controller() { return *controller_; }
    WebPageBrowser& page() { return *page_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void Redraw();
    void Build();

    shell::CoreRoot& core_;
    QWebEngineView* view_ = nullptr;
    std::unique_ptr<WebPageBrowser> page_;
    std::unique_ptr<shell::FrmTkLx> controller_;
    bool unloaded_ = false;
    bool drawing_ = false;
    QComboBox* xskm_ = nullptr;
    QTreeWidget* trv_ = nullptr;
    QLabel* label1_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QTimer timer1_;
    QTimer timer2_;
};

}  // namespace tavlen::app

#pragma once
// Frmfz: the simulated-exam window, borderless and maximised, shown modally. The decisions are
// Frmfz's (src/shell/simexam); this window lays out the six panes and the native answer
// controls, forwards the candidate's own clicks and edits, and redraws from the controller's
// state with the controls' signals blocked, so that drawing an answer never records one.
// "返回题库测试" only hides the window; it stays loaded until "返回", the hand-in or the time
// limit unloads it.
#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "app/ui/qt_event_pump.h"
#include "app/ui/widget_declarations.h"
#include "shell/core_root.h"
#include "shell/simexam/sim_exam_controller.h"

namespace tavlen::app {

class WebPageBrowser;

// The dialogs the window opens that other parts of the program own; an empty slot does nothing.
struct SimExamServices {
    std::function<void()> questionChooser;             // frmbj
    std::function<void(QWidget* over)> candidateInfo;  // Frmksxx
    std::function<void(QWidget* over)> calculator;     // frmjsq
    std::function<void(int n)> note;                   // the note dialog of question n
    std::function<void()> displayDialog;               // Frmzhzt
    std::function<void()> paperChooser;                // Frmts
    std::function<void(int n)> ratingDialog;           // frmxjrd
    std::function<void(int n)> answerPopup;            // frmdajs
    std::function<void()> unloadNoticePopup;           // frmTip
    std::function<void()> startupNotice;               // the main window's StartupNoticePopup on
};

class SimExamWindow : public QDialog {
    Q_OBJECT
  public:
    SimExamWindow(shell::CoreRoot& core, const SimExamServices& services,
                  QWidget* parent = nullptr);
    ~SimExamWindow() override;

    // Loads the window on its first showing, then shows it modally; returns when the window
    // is hidden ("返回题库测试") or unloaded.
    void Show();
    // Loaded: shown, or hidden and kept for the next launch.
    bool loaded() const { return controller_->loaded(); }
    shell::Frmfz& controller() { return *controller_; }
    // At the time limit: closes the dialogs open over it and unloads the window.
    void UnloadForTimeLimit();
    // After every tick of the exam clock: the clock labels.
    void ClockTicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

  private:
    void Build();
    QWidget* BuildRight();
    void BuildMenu();
    void Redraw();
    void Unload();
    // Runs a handler of the controller, then redraws.
    void Run(const std::function<void()>& handler);

    QtEventPump pump_;
    std::array<QWebEngineView*, 6> views_{};  // txttma, txtaa .. txtee
    std::array<std::unique_ptr<WebPageBrowser>, 6> panes_;
    std::unique_ptr<shell::Frmfz> controller_;
    bool drawing_ = false;
    // The pointer has rested on "参考答案" since its popup last opened: the popup opens again
    // only after the pointer has left the button.
    bool referenceRests_ = false;
    bool answerPopupOpen_ = false;

    QLabel* status_ = nullptr;         // tsxx(2)
    QLabel* answerCaption_ = nullptr;  // RLabel2(1)
    std::array<QFrame*, 5> frames_{};
    std::array<QLabel*, 5> letters_{};
    std::array<QRadioButton*, 5> options_{};
    std::array<QCheckBox*, 5> checks_{};
    QButtonGroup* optionGroup_ = nullptr;
    QPlainTextEdit* txtsr_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* unmarked_ = nullptr;   // SmartNetXpButton4 "未标记"
    QPushButton* marked_ = nullptr;     // buttred "已标记"
    QPushButton* reference_ = nullptr;  // XPbutton1
    QPushButton* handIn_ = nullptr;     // buttjj
    QLabel* subject_ = nullptr;         // labkskm
    QLabel* startTime_ = nullptr;       // labkksj
    QLabel* remaining_ = nullptr;       // labsysj
    QLabel* used_ = nullptr;            // labyysj
    QFrame* menu_ = nullptr;            // xpmenu
};

}  // namespace tavlen::app

#pragma once
// frmMain's window: the ten tabs over their frames, the paper tree and the test panel. It
// forwards every event to FrmMain or PaperTreeController and redraws from their state; it
// decides nothing. It lays out every frame itself; the controls that other services drive
// (the right/wrong list, the notice and account buttons, the progress bar) are handed to the
// window's owner by typed accessors.
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "app/main_window/paper_panel_view.h"
#include "pages/main_page/main_test_page.h"
#include "papers/paper_panel.h"
#include "shell/main_window/main_window_controller.h"
#include "shell/settings/settings_panel_controller.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeView;
class QVBoxLayout;
class QWebEngineView;

namespace tavlen::app {

class NodeTreeModel;
class SettingsPanelView;

// What the window is built over.
struct FrmMainViewParts {
    shell::FrmMain& frm;
    shell::PaperTreeController& tree;
    papers::PapersContext& ctx;
    shell::MainWindowState& state;
    // The settings tab's panels: "试卷管理" with its chooser frmxfsj, and the options.
    papers::PaperPanel& paperPanel;
    const common::BankTextCodec& codec;
    PaperPanelView::PracticeStateChooser frmxfsj;
    shell::SettingsPanel& options;
    // The core's page views: placed in their frames and handed back when the window goes.
    QWebEngineView& brw2;
    QWebEngineView& webBrowser8;
};

// The controls of the tab "正误明细" (Framezwmx) that the right/wrong list drives.
struct RightWrongControls {
    QComboBox* combo1 = nullptr;        // Combo1: the filter
    QPushButton* first = nullptr;       // XPButton7 "首页"
    QPushButton* previous = nullptr;    // XPButton5 "上一页"
    QPushButton* next = nullptr;        // XPButton4 "下一页"
    QPushButton* last = nullptr;        // XPButton6 "末页"
    QLabel* label2 = nullptr;           // Label2: the list's status
    QProgressBar* pbar2 = nullptr;      // hidden until a page is built
    QWebEngineView* browser = nullptr;  // WebBrowser2: the list's page
};

// The account buttons of the tab "学习记录" (Framexxjl).
struct AccountButtons {
    QPushButton* registration = nullptr;  // PushButton8 "考生注册信息"
    QPushButton* timeDetail = nullptr;    // PushButton10 "学习时间明细"
    QPushButton* timeTotals = nullptr;    // PushButton11 "学习时间统计"
};

class FrmMainView : public QWidget {
    Q_OBJECT
  public:
    explicit FrmMainView(FrmMainViewParts parts, QWidget* parent = nullptr);
    ~FrmMainView() override;

    // The main test page behind "上一题" and "下一题".
    void SetMainPage(pages::MainTestPage* page) { mainPage_ = page; }
    // The browser of that control name, made in its frame the first time it is asked for.
    QWebEngineView* Browser(const QString& name);
    // Redraws every control from the state.
    void Redraw();
    // Redraws only what the exam clock changes.
    void RedrawClock();
    // The frame shown for a tab index (tab 1 shows frame 0).
    QWidget* Frame(int frame) const;

    // The controls the window's owner wires to the services behind them.
    // ProgressBar1 under the paper tree: server requests and downloads.
    QProgressBar& treeProgress() { return *progressBar1_; }
    PaperPanelView& paperPanel() { return *paperPanel_; }
    SettingsPanelView& optionPanel() { return *optionPanel_; }
    const RightWrongControls& rightWrong() const { return rightWrong_; }
    const AccountButtons& accountButtons() const { return accountButtons_; }
    // PushButton1 "返回首页" and chkLoadTipsAtStartup of the notice tab.
    QPushButton& noticeHome() { return *noticeHome_; }
    QCheckBox& loadTipsBox() { return *chkLoadTips_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* BuildTestFrame();
    QWidget* BuildTreeSide();
    QWidget* BuildStrip();
    // The contents of the frames of the settings, records, right/wrong and notice tabs
    // (main_window_frames.cpp).
    void BuildSettingsFrame(const FrmMainViewParts& parts);
    void BuildRecordFrame(QWebEngineView& webBrowser8);
    void BuildRightWrongFrame();
    void BuildNoticeFrame();
    QVBoxLayout& FrameBox(int frame) const;
    QPushButton* Button(const char* name, const char* caption, std::function<void()> handler,
                        QWidget* parent);
    // Runs a forwarded event, then redraws.
    void Forward(const std::function<void()>& handler);

    shell::FrmMain& frm_;
    shell::PaperTreeController& treeCtl_;
    papers::PapersContext& ctx_;
    shell::MainWindowState& state_;
    pages::MainTestPage* mainPage_ = nullptr;
    int shownTreeRevision_ = -1;
    bool shownExpanded_ = false;
    bool sized_ = false;

    QStackedWidget* frames_ = nullptr;
    std::map<int, QWidget*> frameOfTab_;
    std::map<int, QVBoxLayout*> frameBoxes_;  // the column of each frame but the test frame's
    std::map<QString, QWebEngineView*> browsers_;
    std::vector<QWebEngineView*> borrowed_;
    NodeTreeModel* model_ = nullptr;
    QTreeView* trv_ = nullptr;
    QComboBox* xskm_ = nullptr;
    QWidget* treeSide_ = nullptr;
    QLineEdit* combo4_ = nullptr;
    QLineEdit* txtdqsq_ = nullptr;
    QLabel* ts4_ = nullptr;
    QLabel* text3_ = nullptr;
    QProgressBar* pbar1_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QCheckBox* chkLoadTips_ = nullptr;
    PaperPanelView* paperPanel_ = nullptr;
    SettingsPanelView* optionPanel_ = nullptr;
    RightWrongControls rightWrong_;
    AccountButtons accountButtons_;
    QPushButton* noticeHome_ = nullptr;
    std::map<std::string, QPushButton*> buttons_;
};

}  // namespace tavlen::app

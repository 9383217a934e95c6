#pragma once
// frmMain's window: the ten tabs over their frames, the paper tree and the test panel. It
// forwards every event to FrmMain or PaperTreeController and redraws from their state; it
// decides nothing.
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "pages/main_page/main_test_page.h"
#include "papers/paper_panel.h"
#include "shell/main_window/frm_main.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeView;
class QWebEngineView;

namespace tavlen::app {

class NodeTreeModel;

class FrmMainView : public QWidget {
    Q_OBJECT
  public:
    // brw2 and webBrowser8 are the core's page views: they are placed in their frames and
    // handed back when the window goes.
    FrmMainView(shell::FrmMain& frm, shell::PaperTreeController& tree, papers::PapersContext& ctx,
                shell::MainWindowState& state, QWebEngineView& brw2, QWebEngineView& webBrowser8,
                QWidget* parent = nullptr);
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

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* BuildTestFrame();
    QWidget* BuildTreeSide();
    QWidget* BuildStrip();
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
    QComboBox* combo1_ = nullptr;
    std::map<std::string, QPushButton*> buttons_;
};

}  // namespace tavlen::app

/*
 * Builds the main window's tabs, frames, paper tree and test strip, and keeps them in step with
 * the controllers' state. A user's click goes through Forward, which runs a handler on frm_,
 * treeCtl_, the main page or the papers code and then calls Redraw. Redraw copies state_, the tree
 * and the session's strip into the widgets, so handlers never set a widget themselves. Window
 * events such as close, activation and resize go to frm_ as well, which may answer a resize with
 * another size. Browser views are made on first request, apart from the borrowed ones, which the
 * destructor hands back.
 */
#include "app/main_window/main_window.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindowStateChangeEvent>

#include "app/main_window/node_tree_model.h"
#include "pages/right_wrong/right_wrong_list.h"
#include "papers/test_run.h"

namespace tavlen::app {
namespace {

// 11310 × 8160 twips at 15 twips a pixel.
constexpr int kWidth = 754;
constexpr int kHeight = 544;

// The frame of each tab (tab 1 has none of its own).
constexpr const char* kFrameNames[shell::kTabCount] = {
    "frametkcs", "",          "Framextsz", "Framexxjl", "Framezwmx",
    "Framexgzl", "Frameyyzn", "Framekszx", "Framezxgg", "Framesybz",
};
// The least height of a page on the settings tab.
constexpr int kSettingsPageHeight = 220;
// The tab buttons stand in this order.
constexpr int kTabOrder[shell::kTabCount] = {0, 1, 2, 4, 3, 5, 6, 7, 8, 9};

// The frame that holds each browser besides brw2.
int FrameOfBrowser(const QString& name) {
    // A name that is not in this table falls to frame 0, the test frame, so a mistyped name puts a
    // browser there instead of failing.
    static const std::map<QString, int> frames = {
        {QStringLiteral("WebBrowser5"), 2}, {QStringLiteral("WebBrowser4"), 2},
        {QStringLiteral("brwtkgk"), 2},     {QStringLiteral("Webtx"), 2},
        {QStringLiteral("Webtxfz"), 2},     {QStringLiteral("WebBrowser8"), 3},
        {QStringLiteral("WebBrowser2"), 4}, {QStringLiteral("brw"), 5},
        {QStringLiteral("WebBrowser1"), 6}, {QStringLiteral("brw4"), 7},
        {QStringLiteral("WebBrowser7"), 8}, {QStringLiteral("WebBrowser6"), 9},
    };
    auto it = frames.find(name);
    return it == frames.end() ? 0 : it->second;
}

// A button of a row shares the window's fixed width instead of widening the window.
// A long caption keeps the most room and shows in full as its tooltip.
void FitInRow(QPushButton* b) {
    // The explicit minimum replaces the one taken from the caption. The tab row has 11 buttons
    // with 10 gaps of 2 pixels, so it can shrink to 11 × 40 + 20 = 460 pixels, well inside the
    // width of 754.
    b->setMinimumWidth(40);
    b->setStyleSheet(QStringLiteral("QPushButton { padding-left: 2px; padding-right: 2px; }"));
    b->setToolTip(b->text());
}

QString Utf(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

FrmMainView::FrmMainView(FrmMainViewParts parts, QWidget* parent)
    : QWidget(parent), frm_(parts.frm), treeCtl_(parts.tree), ctx_(parts.ctx), state_(parts.state) {
    // Has to come before BuildTestFrame, which fetches brw2 from this map with at() and would
    // throw without the entry.
    browsers_[QStringLiteral("brw2")] = &parts.brw2;
    // The views listed here get a parent inside this window through the layouts, but they belong
    // to the caller; the destructor goes through this list to release them.
    borrowed_ = {&parts.brw2, &parts.webBrowser8};
    setObjectName(QStringLiteral("frmMain"));
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(2);
    // k is the tab's index, not its position: tabcmd(4) stands before tabcmd(3), yet each click
    // still passes its own index to tabcmd_Click.
    for (int k : kTabOrder) {
        auto* b = new QPushButton(QString::fromUtf8(shell::kTabCaptions[k]), this);
        b->setObjectName(QStringLiteral("tabcmd(%1)").arg(k));
        FitInRow(b);
        connect(b, &QPushButton::clicked, this,
                [this, k] { Forward([&] { frm_.tabcmd_Click(k); }); });
        tabs->addWidget(b);
    }
    Button(
        "hf", "换肤", [this] { frm_.Launch(shell::Dialog::SkinChooser); }, this);
    tabs->addWidget(buttons_["hf"]);

    frames_ = new QStackedWidget(this);
    for (int k = 0; k < shell::kTabCount; ++k) {
        // Tab 1 gets no entry in frameOfTab_, so Frame(1) falls back to frame 0 and both tabs show
        // the test frame.
        if (k == 1) continue;
        QWidget* frame = k == 0 ? BuildTestFrame() : new QWidget(this);
        frame->setObjectName(QString::fromUtf8(kFrameNames[k]));
        // Frame 0 already has the layout BuildTestFrame gave it, and a widget takes only one, so
        // it gets no box here and FrameBox(0) would throw.
        if (k != 0) frameBoxes_[k] = new QVBoxLayout(frame);
        if (k == 2) {
            // The settings tab holds more than the window's height: it scrolls.
            auto* scroll = new QScrollArea(this);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(frame);
            frames_->addWidget(scroll);
        } else {
            frames_->addWidget(frame);
        }
        // This is the frame itself, even for tab 2, where the stack holds the scroll area around
        // it. Browsers and panels are thus added inside the scrolled part, and Redraw has to look
        // for the stack's page.
        frameOfTab_[k] = frame;
    }
    BuildSettingsFrame(parts);
    BuildRecordFrame(parts.webBrowser8);
    BuildRightWrongFrame();
    BuildNoticeFrame();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(tabs);
    layout->addWidget(frames_, 1);
    resize(kWidth, kHeight);
}

// A QWidget deletes its children when it is destroyed, so the borrowed views must lose their
// parent here, before the base destructor runs. They are hidden first because a widget without a
// parent is a window of its own.
FrmMainView::~FrmMainView() {
    for (QWebEngineView* view : borrowed_) {
        view->hide();
        view->setParent(nullptr);
    }
}

// The name is both the object name and the key in buttons_, under which Redraw finds the button
// again. It must be unique, since a second button of the same name would take over the entry.
QPushButton* FrmMainView::Button(const char* name, const char* caption,
                                 std::function<void()> handler, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    connect(b, &QPushButton::clicked, this, [this, handler] { Forward(handler); });
    buttons_[name] = b;
    FitInRow(b);
    return b;
}

QWidget* FrmMainView::BuildTreeSide() {
    treeSide_ = new QWidget(this);
    auto* v = new QVBoxLayout(treeSide_);
    v->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("选择科目："), treeSide_);
    xskm_ = new QComboBox(treeSide_);
    xskm_->setObjectName(QStringLiteral("xskm"));
    // Only choosing works: the box takes no typing.
    xskm_->setEditable(false);
    // activated comes only from the user's choice, not from setCurrentIndex, so Redraw can set the
    // subject without calling xskm_Click again.
    connect(xskm_, &QComboBox::activated, this, [this](int i) {
        const std::string subject = xskm_->itemText(i).toStdString();
        Forward([this, subject] { treeCtl_.xskm_Click(subject); });
    });
    auto* expand = new QHBoxLayout;
    expand->addWidget(Button(
        "PushButton3", "试卷列表展开", [this] { treeCtl_.PushButton3_Click(); }, treeSide_));
    expand->addWidget(Button(
        "PushButton2", "试卷列表收缩", [this] { treeCtl_.PushButton2_Click(); }, treeSide_));
    model_ = new NodeTreeModel(this);
    trv_ = new QTreeView(treeSide_);
    trv_->setObjectName(QStringLiteral("trv"));
    trv_->setModel(model_);
    trv_->header()->hide();
    ShowFullNodeTexts(*trv_);
    trv_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The key is copied out before the handler runs, because the redraw that follows may refill
    // the model and leave the index pointing at nothing.
    connect(trv_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        const std::string key = index.data(kNodeKeyRole).toString().toStdString();
        Forward([this, key] { treeCtl_.trv_Click(key); });
    });
    progressBar1_ = new QProgressBar(treeSide_);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setToolTip(QStringLiteral("正在向考试服务器请求数据,请等待......"));
    // An empty range turns the bar into a busy indicator without a percentage.
    progressBar1_->setRange(0, 0);
    v->addWidget(label);
    v->addWidget(xskm_);
    v->addLayout(expand);
    v->addWidget(trv_, 1);
    v->addWidget(progressBar1_);
    treeSide_->setFixedWidth(232);
    return treeSide_;
}

QWidget* FrmMainView::BuildStrip() {
    auto* strip = new QWidget(this);
    auto* v = new QVBoxLayout(strip);
    v->setContentsMargins(0, 0, 0, 0);
    auto* row1 = new QHBoxLayout;
    auto* row2 = new QHBoxLayout;
    row1->addWidget(Button(
        "buttks", "开始", [this] { frm_.buttks_Click(); }, strip));
    row1->addWidget(Button(
        "SmartNetXpButton11", "上一题",
        [this] {
            // Until SetMainPage has been called there is no page, and the click does nothing but
            // redraw.
            if (mainPage_) mainPage_->SmartNetXpButton11_Click();
        },
        strip));
    row1->addWidget(Button(
        "SmartNetXpButton12", "下一题",
        [this] {
            if (mainPage_) mainPage_->SmartNetXpButton12_Click();
        },
        strip));
    row1->addWidget(Button(
        "buttjj", "交卷", [this] { papers::buttjj_Click(ctx_); }, strip));
    row1->addWidget(Button(
        "SmartNetXpButton3", "选题", [this] { frm_.Launch(shell::Dialog::QuestionChooser); },
        strip));
    row1->addWidget(Button(
        "Command2", "仿真考试", [this] { frm_.Command2_Click(); }, strip));
    row1->addWidget(Button(
        "command1", "高级复习", [this] { frm_.command1_Click(); }, strip));
    row1->addWidget(Button(
        "PushButton4", "显示或隐藏试卷列表", [this] { treeCtl_.PushButton4_Click(); }, strip));
    row2->addWidget(Button(
        "XPButton13", "最近试卷", [this] { frm_.Launch(shell::Dialog::RecentPapers); }, strip));
    row2->addWidget(Button(
        "XPButton12", "精华星级", [this] { frm_.Launch(shell::Dialog::Rating); }, strip));
    row2->addWidget(Button(
        "buttfk", "反馈", [this] { frm_.Launch(shell::Dialog::Feedback); }, strip));
    row2->addWidget(Button(
        "xj", "界面调整", [this] { frm_.xj_Click(); }, strip));
    row2->addWidget(Button(
        "SmartNetXpButton2", "计算器", [this] { frm_.Launch(shell::Dialog::Calculator); }, strip));
    row2->addWidget(Button(
        "cmdxxjd", "学习进度", [this] { frm_.Launch(shell::Dialog::StudyProgress); }, strip));
    auto* row3 = new QHBoxLayout;
    // This field is in no row and stays hidden; Redraw still keeps the current paper's key in it.
    combo4_ = new QLineEdit(strip);
    combo4_->setObjectName(QStringLiteral("Combo4"));
    combo4_->setReadOnly(true);
    combo4_->hide();
    txtdqsq_ = new QLineEdit(strip);
    txtdqsq_->setObjectName(QStringLiteral("txtdqsq"));
    txtdqsq_->setReadOnly(true);
    ts4_ = new QLabel(strip);
    ts4_->setObjectName(QStringLiteral("ts4"));
    text3_ = new QLabel(strip);
    text3_->setObjectName(QStringLiteral("Text3"));
    pbar1_ = new QProgressBar(strip);
    pbar1_->setObjectName(QStringLiteral("pbar1"));
    pbar1_->setTextVisible(false);
    pbar1_->setFixedWidth(120);
    row3->addWidget(new QLabel(QStringLiteral("当前试卷："), strip));
    row3->addWidget(txtdqsq_, 1);
    row3->addWidget(ts4_, 1);
    row3->addWidget(text3_);
    row3->addWidget(pbar1_);
    v->addLayout(row1);
    v->addLayout(row2);
    v->addLayout(row3);
    return strip;
}

QWidget* FrmMainView::BuildTestFrame() {
    auto* frame = new QWidget(this);
    auto* h = new QHBoxLayout(frame);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(BuildTreeSide());
    auto* right = new QVBoxLayout;
    right->addWidget(BuildStrip());
    // The layout makes the borrowed view a descendant of this window, which is why the destructor
    // has to release it.
    QWebEngineView* brw2 = browsers_.at(QStringLiteral("brw2"));
    brw2->setObjectName(QStringLiteral("brw2"));
    right->addWidget(brw2, 1);
    h->addLayout(right, 1);
    return frame;
}

// Returns the same view on every call for a name. A new one becomes a child of its frame and is
// deleted with the window, so callers must not keep the pointer longer than that.
QWebEngineView* FrmMainView::Browser(const QString& name) {
    auto it = browsers_.find(name);
    if (it != browsers_.end()) return it->second;
    QWidget* frame = Frame(FrameOfBrowser(name));
    auto* view = new QWebEngineView(frame);
    view->setObjectName(name);
    // The settings tab's pages keep a readable height under its panels.
    if (FrameOfBrowser(name) == 2) view->setMinimumHeight(kSettingsPageHeight);
    // A page takes the frame's free height; buttons and boxes keep theirs.
    if (auto* box = qobject_cast<QBoxLayout*>(frame->layout()))
        box->addWidget(view, 1);
    else
        frame->layout()->addWidget(view);
    browsers_[name] = view;
    return view;
}

// An index without a frame of its own, such as 1, gives frame 0, so the result is never null once
// the constructor has built the frames.
QWidget* FrmMainView::Frame(int frame) const {
    auto it = frameOfTab_.find(frame);
    return it == frameOfTab_.end() ? frameOfTab_.at(0) : it->second;
}

QVBoxLayout& FrmMainView::FrameBox(int frame) const {
    return *frameBoxes_.at(frame);
}

// The redraw comes after the handler so that it shows the state the handler left behind.
void FrmMainView::Forward(const std::function<void()>& handler) {
    handler();
    Redraw();
}

// A maximum of 0 would turn the bar into a busy indicator, so it is at least 1. QProgressBar
// ignores a value above its maximum, so the value is cut: 75 with a maximum of 60 shows a full bar
// instead of the old position.
void FrmMainView::RedrawClock() {
    const auto& strip = ctx_.session.strip;
    text3_->setText(Utf(strip.elapsedText));
    pbar1_->setMaximum(std::max(strip.progressMax, 1));
    pbar1_->setValue(std::min(strip.progressValue, pbar1_->maximum()));
}

// Can be called at any time after construction and as often as wanted: the tree, the subjects and
// the filters are compared with what is shown and rebuilt only on a difference, while the cheap
// properties are simply set again.
void FrmMainView::Redraw() {
    const auto& s = ctx_.session;
    setWindowTitle(Utf(state_.caption));
    // The stack holds a frame itself, or the scroll area around it.
    QWidget* page = Frame(state_.shownFrame);
    while (page->parentWidget() && page->parentWidget() != frames_) page = page->parentWidget();
    // For the settings tab the climb goes from the frame to the scroll area's viewport and on to
    // the scroll area, whose parent is the stack. Any other frame is already a child of the stack
    // and is taken as it is.
    frames_->setCurrentWidget(page);
    if (shownTreeRevision_ != treeCtl_.tree().revision()) {
        shownTreeRevision_ = treeCtl_.tree().revision();
        model_->Show(treeCtl_.tree().nodes());
        // New nodes come without the old expansion, so the remembered flag is set to the opposite
        // of the wanted one. With treeExpanded true it becomes false, the next test sees a
        // difference, and expandAll runs on the new nodes.
        shownExpanded_ = !state_.treeExpanded;
    }
    if (shownExpanded_ != state_.treeExpanded) {
        shownExpanded_ = state_.treeExpanded;
        shownExpanded_ ? trv_->expandAll() : trv_->collapseAll();
    }
    QStringList subjects;
    for (const auto& subject : s.subjects) subjects << Utf(subject);
    QStringList shown;
    for (int i = 0; i < xskm_->count(); ++i) shown << xskm_->itemText(i);
    // Refilling only on a difference keeps the list steady through the frequent redraws.
    if (shown != subjects) {
        xskm_->clear();
        xskm_->addItems(subjects);
    }
    // A subject that is not in the list gives -1, which leaves the box without a choice.
    xskm_->setCurrentIndex(static_cast<int>(subjects.indexOf(Utf(state_.subjectText))));
    treeSide_->setVisible(state_.treeVisible);
    frameOfTab_[0]->setEnabled(state_.testFrameEnabled);
    progressBar1_->setVisible(state_.progressVisible);
    chkLoadTips_->setChecked(state_.loadTipsAtStartup);
    // The six filters of the right/wrong list, the list's own one chosen.
    QComboBox* combo1 = rightWrong_.combo1;
    // Only the counts are compared, which is enough to fill a box that does not hold the filters
    // yet; a change of texts with the same count would go unnoticed.
    if (combo1->count() != static_cast<int>(pages::RightWrongFilters().size())) {
        combo1->clear();
        for (const auto& f : pages::RightWrongFilters()) combo1->addItem(Utf(f));
    }
    // Unlike the subject above, a filter that the box does not know leaves the present choice as
    // it is.
    if (const int at = combo1->findText(Utf(state_.rightWrongFilter));
        at >= 0 && at != combo1->currentIndex())
        combo1->setCurrentIndex(at);
    const auto& strip = s.strip;
    // These keys must match the names given to Button() in BuildStrip: for an unknown name
    // operator[] would insert a null pointer, and the call on it would crash.
    buttons_["buttks"]->setEnabled(strip.startEnabled);
    buttons_["buttjj"]->setEnabled(strip.handInEnabled);
    buttons_["SmartNetXpButton3"]->setEnabled(strip.chooseEnabled);
    buttons_["SmartNetXpButton12"]->setEnabled(strip.nextEnabled);
    buttons_["SmartNetXpButton11"]->setEnabled(strip.previousEnabled);
    combo4_->setText(Utf(s.paperKey));
    combo4_->setEnabled(strip.paperChoiceEnabled);
    txtdqsq_->setText(Utf(s.paperName));
    ts4_->setText(Utf(strip.status));
    RedrawClock();
    // The map is searched directly because Browser() would create the views; one that does not
    // exist yet is skipped until a later redraw.
    for (const char* strip2 : {"WebBrowser4", "WebBrowser5"}) {
        auto it = browsers_.find(QString::fromUtf8(strip2));
        if (it != browsers_.end()) it->second->setVisible(state_.vendorStripsVisible);
    }
}

// main() turns off quitting on the last closed window, so accepting the event does not end the
// event loop by itself.
void FrmMainView::closeEvent(QCloseEvent* event) {
    frm_.Form_Unload();
    event->accept();
}

void FrmMainView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // This event also comes when the window loses activation, so isActiveWindow() lets only the
    // gain through to Form_Activate.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        frm_.Form_Activate();
        Redraw();
    } else if (event->type() == QEvent::WindowStateChange) {
        const auto size = frm_.Form_Resize({width(), height()}, isMaximized());
        // A maximized window keeps the size the system gave it; otherwise the size returned by
        // Form_Resize is applied if it differs.
        if (!isMaximized() && (size.width != width() || size.height != height()))
            resize(size.width, size.height);
        Redraw();
    }
}

void FrmMainView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resizes before the first show, such as the one in the constructor, are passed over because
    // ResizeInit has not yet received its starting size.
    if (!sized_ || isMaximized() || isFullScreen()) return;
    const auto size = frm_.Form_Resize({width(), height()}, false);
    // This resize brings another resizeEvent; the chain ends when Form_Resize returns the very
    // size it was given.
    if (size.width != width() || size.height != height()) resize(size.width, size.height);
}

void FrmMainView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs at the first show only, so hiding the window and showing it again does not replace the
    // starting size that ResizeInit was given.
    if (!sized_) {
        sized_ = true;
        frm_.ResizeInit({width(), height()});
    }
}

}  // namespace tavlen::app

/*
 * Runs the review window as a thin layer over controller_. Clicks, page commands, clock ticks and
 * window events are passed to the controller, and Redraw then copies its state into the widgets,
 * so no handler updates a widget by itself. The constructor needs a fixed order: web view, page,
 * controller, widgets, keypad feed. Run loads the controller before the modal loop starts, and
 * done unloads it on the way out.
 */
#include "app/review/review_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"
#include "app/keypad/keypad_feed.h"

namespace tavlen::app {
namespace {

QString Utf(const std::string& s) {
    return QString::fromStdString(s);
}

// Returns the widget in its own type, so that creating, naming and storing it fit in one
// expression.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    return Named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

QLabel* Label(const char* name, const char* text, QWidget* parent) {
    return Named(new QLabel(QString::fromUtf8(text), parent), name);
}

}  // namespace

ReviewWindow::ReviewWindow(shell::CoreRoot& core, const std::string& versionText,
                           const ReviewWindowDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("FrmfzA3"));
    // Without tracking, Qt reports mouse moves only while a button is held, and mouseMoveEvent
    // could not notice a pointer that just reaches the left edge.
    setMouseTracking(true);
    view_ = Named(new QWebEngineView(this), "txttma");
    // The page never offers its context menu.
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    page_ = std::make_unique<WebPageBrowser>(*view_);
    page_->SetBaseFolder(Utf(core.context().appPath));
    // A QPointer turns null when the window is destroyed; inFront then answers false and close
    // does nothing.
    QPointer<ReviewWindow> self(this);
    controller_ = std::make_unique<shell::FrmfzA3>(
        core, pump_, *page_, versionText,
        shell::ReviewWindowServices{
            .unloadNoticePopup = dialogs.unloadNoticePopup,
            .candidateInfo = [this, open = dialogs.candidateInfo] { open(this); },
            .calculator = [this, open = dialogs.calculator] { open(this); },
            .questionChooser = dialogs.questionChooser,
            .paperChooser = dialogs.paperChooser,
            .displayDialog = dialogs.displayDialog,
            .note = dialogs.note,
            .inFront = [self] { return self && self->isActiveWindow(); },
            .close =
                [self] {
                    // This leads back into the controller, because done calls Form_Unload before
                    // the dialog closes.
                    if (self) self->done(QDialog::Accepted);
                }});
    // Build binds its click handlers to *controller_, so the controller has to exist by now.
    Build();
    keypadFeed_ = std::make_unique<KeypadFeed>(*this, controller_->poller(),
                                               [this] { return PageFocusInTextField(*page_); });
    // Commands from the page change the controller's state without any widget click, so the redraw
    // is triggered here.
    connect(page_.get(), &WebPageBrowser::CommandsRun, this, [this] { Redraw(); });
}

// The keypad feed uses the controller's poller and therefore goes first. After a normal close done
// has already called Form_Unload, so that method must cope with a second call.
ReviewWindow::~ReviewWindow() {
    keypadFeed_.reset();
    controller_->Form_Unload();
}

// Gives each button the same cycle: run the handler, then redraw from the controller's state.
// Clicks that arrive while Redraw is at work are dropped, so that drawing cannot act as a user
// command.
void ReviewWindow::Connect(QAbstractButton* button, std::function<void()> handler) {
    connect(button, &QAbstractButton::clicked, this, [this, handler = std::move(handler)] {
        if (drawing_) return;
        handler();
        Redraw();
    });
}

QWidget* ReviewWindow::BuildLeftPanel() {
    using C = shell::FrmfzA3;
    // The handlers capture c by reference, which binds them to the controller and not to this
    // local name. They stay valid after the method returns, as long as controller_ is not
    // replaced.
    C& c = *controller_;
    xpmenu_ = Named(new QFrame(this), "xpmenu");
    auto* left = new QVBoxLayout(xpmenu_);
    auto* choose = Button("Command1(0)", "选择试卷", xpmenu_);
    auto* look = Button("Command1(3)", "试题界面设置", xpmenu_);
    Connect(choose, [&c] { c.Command1_Click(0); });
    Connect(look, [&c] { c.Command1_Click(3); });
    left->addWidget(choose);
    left->addWidget(look);

    auto* frame1 = Named(new QGroupBox(QStringLiteral("星级认定"), xpmenu_), "Frame1");
    auto* starBox = new QVBoxLayout(frame1);
    const char* starNames[] = {"xj1", "xj2", "xj3", "xj4", "xj5"};
    // Button k passes k to xj_Click but is stored at k - 1, so the five-star button is stars_[4].
    for (int k = 1; k <= 5; ++k) {
        stars_[k - 1] =
            Named(new QRadioButton(QString(k, QChar(0x2606)), frame1), starNames[k - 1]);
        starBox->addWidget(stars_[k - 1]);
        Connect(stars_[k - 1], [&c, k] { c.xj_Click(k); });
    }
    // The group box of their own keeps these two radio buttons from unticking the stars.
    auto* frame3 = Named(new QGroupBox(QStringLiteral("精华试题"), xpmenu_), "Frame3");
    auto* essentialBox = new QVBoxLayout(frame3);
    essential_ = Named(new QRadioButton(QStringLiteral("精华试题"), frame3), "XPRadioButton1");
    ordinary_ = Named(new QRadioButton(QStringLiteral("普通试题"), frame3), "XPRadioButton2");
    essentialBox->addWidget(essential_);
    essentialBox->addWidget(ordinary_);
    Connect(essential_, [&c] { c.XPRadioButton1_Click(); });
    Connect(ordinary_, [&c] { c.XPRadioButton2_Click(); });

    auto* frame4 = Named(new QGroupBox(QStringLiteral("试题批注"), xpmenu_), "Frame4");
    auto* noteBox = new QVBoxLayout(frame4);
    auto* cmdstpz = Button("cmdstpz", "修改试题批注", frame4);
    Connect(cmdstpz, [&c] { c.cmdstpz_Click(); });
    txtpz_ = Named(new QPlainTextEdit(frame4), "txtpz");
    txtpz_->setReadOnly(true);
    // A text edit receives its mouse events on the viewport, so the filter for clicks on the note
    // has to sit there and not on txtpz_.
    txtpz_->viewport()->installEventFilter(this);
    noteBox->addWidget(cmdstpz);
    noteBox->addWidget(txtpz_, 1);
    left->addWidget(frame1);
    left->addWidget(frame3);
    left->addWidget(frame4, 1);
    xpmenu_->setFixedWidth(190);
    return xpmenu_;
}

QWidget* ReviewWindow::BuildRightPanel() {
    shell::FrmfzA3& c = *controller_;
    frame2_ = Named(new QFrame(this), "Frame2");
    auto* right = new QVBoxLayout(frame2_);
    auto* info = Button("XPButton2", "考 生 信 息", frame2_);
    Connect(info, [&c] { c.common().XPButton2_Click(); });
    right->addWidget(info);
    auto* grid = new QGridLayout;
    const char* captions[] = {"考试信息：", "考试科目：", "开考时间：", "剩余时间：", "已用时间："};
    const char* names[] = {"RLabel3(0)", "RLabel3(1)", "RLabel3(2)", "RLabel3(3)", "RLabel3(4)"};
    for (int i = 0; i < 5; ++i) grid->addWidget(Label(names[i], captions[i], frame2_), i, 0);
    labkskm_ = Label("labkskm", "00：00：00", frame2_);
    labkksj_ = Label("labkksj", "00：00：00", frame2_);
    labsysj_ = Label("labsysj", "00：00：00", frame2_);
    labyysj_ = Label("labyysj", "00：00：00", frame2_);
    // The caption in row 0 heads the block and has no value, so the values start at row 1.
    grid->addWidget(labkskm_, 1, 1);
    grid->addWidget(labkksj_, 2, 1);
    grid->addWidget(labsysj_, 3, 1);
    grid->addWidget(labyysj_, 4, 1);
    right->addLayout(grid);
    chkjp_ = Named(new QCheckBox(QStringLiteral("启用键盘快捷键做题"), frame2_), "chkjp");
    // Connect takes handlers without arguments, and this one needs the new check state, so the
    // guard and the redraw are repeated here.
    connect(chkjp_, &QCheckBox::clicked, this, [this](bool on) {
        if (drawing_) return;
        controller_->chkjp_Click(on);
        Redraw();
    });
    right->addWidget(chkjp_);

    auto* frastfl = Named(new QGroupBox(QStringLiteral("试题细分(自动)"), frame2_), "Frastfl");
    classGrid_ = new QGridLayout(frastfl);
    const char* classNames[] = {"cmdyjzw", "cmdswzw", "cmdzdzw", "cmdcwzg", "cmdyjzg"};
    for (int i = 0; i < 5; ++i) {
        // The caption doubles as the class name: it is the argument of MasteryButton_Click and the
        // key of classRows_. Redraw looks up the controller's masteryClass in that map, so the two
        // spellings must agree exactly.
        const std::string cls = shell::kMasteryButtons[i];
        auto* b = Button(classNames[i], shell::kMasteryButtons[i], frastfl);
        if (cls == "从未做过") b->setToolTip(QStringLiteral("此分类由系统自动认定"));
        Connect(b, [&c, cls] { c.MasteryButton_Click(cls); });
        classGrid_->addWidget(b, i, 0);
        classRows_[cls] = i;
    }
    // The arrow gets no grid cell yet; it stays hidden until Redraw finds the row of the current
    // class.
    picture1_ = Label("Picture1", "◀", frastfl);
    picture1_->hide();
    right->addWidget(frastfl);
    right->addStretch(1);
    auto* back = Button("Command1(4)", "返  回", frame2_);
    auto* handIn = Button("buttjj", "交  卷", frame2_);
    Connect(back, [&c] { c.Command1_Click(4); });
    Connect(handIn, [&c] { c.common().buttjj_Click(); });
    right->addWidget(back);
    right->addWidget(handIn);
    auto* label1 = Label("Label1", "此界面与真实考试界面相同", frame2_);
    label1->setStyleSheet(QStringLiteral("color: white; background: #59809f;"));
    right->addWidget(label1);
    frame2_->setFixedWidth(250);
    return frame2_;
}

// Creates the top bar, page, status line and bottom bar, then sets them between the two side
// panels. It must finish before the first Redraw, which uses these widgets without null checks.
void ReviewWindow::Build() {
    shell::FrmfzA3& c = *controller_;
    auto* top = new QHBoxLayout;
    const std::pair<const char*, const char*> topButtons[] = {{"cmdxsda", "显示答案"},
                                                              {"cmdycda", "隐藏答案"},
                                                              {"cmdmrjm", "默认界面"},
                                                              {"cmdczsj", "重做试卷"}};
    // Paired with topButtons by position: index 2 is cmdmrjm in both. A new button needs an entry
    // in both arrays and a higher loop limit.
    const std::function<void()> topClicks[] = {
        [&c] { c.cmdxsda_Click(); }, [&c] { c.cmdycda_Click(); }, [&c] { c.cmdmrjm_Click(); },
        [&c] { c.cmdczsj_Click(); }};
    for (int i = 0; i < 4; ++i) {
        auto* b = Button(topButtons[i].first, topButtons[i].second, this);
        Connect(b, topClicks[i]);
        top->addWidget(b);
    }
    // Runs the same handler as buttjj in the right panel. This one is kept in a member because
    // Redraw shows or hides it by topHandInVisible.
    cmdjj_ = Button("cmdjj", "交  卷", this);
    Connect(cmdjj_, [&c] { c.common().buttjj_Click(); });
    top->addWidget(cmdjj_);
    top->addStretch(1);

    tsxx_ = Label("tsxx(2)", "提示信息", this);
    auto* bottom = new QHBoxLayout;
    auto* panels = Button("cmdgnmb", "功能面板", this);
    auto* calculator = Button("SmartNetXpButton2", "计算器", this);
    // The unmarked and marked buttons share one spot in the bar: Redraw shows exactly one of them,
    // according to the marked flag.
    unmarked_ = Button("SmartNetXpButton4", "未标记", this);
    marked_ = Button("buttred", "已标记", this);
    auto* previous = Button("SmartNetXpButton11", "上一题", this);
    auto* choose = Button("SmartNetXpButton3", "选  题", this);
    next_ = Button("SmartNetXpButton12", "下一题", this);
    Connect(panels, [&c] { c.cmdgnmb_Click(); });
    Connect(calculator, [&c] { c.common().SmartNetXpButton2_Click(); });
    Connect(unmarked_, [&c] { c.common().SmartNetXpButton4_Click(); });
    Connect(marked_, [&c] { c.common().buttred_Click(); });
    Connect(previous, [&c] { c.SmartNetXpButton11_Click(); });
    Connect(choose, [&c] { c.SmartNetXpButton3_Click(); });
    Connect(next_, [&c] { c.SmartNetXpButton12_Click(); });
    for (QWidget* w : {static_cast<QWidget*>(panels), static_cast<QWidget*>(calculator),
                       static_cast<QWidget*>(unmarked_), static_cast<QWidget*>(marked_),
                       static_cast<QWidget*>(previous), static_cast<QWidget*>(choose),
                       static_cast<QWidget*>(next_)})
        bottom->addWidget(w);

    auto* centre = new QVBoxLayout;
    centre->addLayout(top);
    centre->addWidget(view_, 1);
    centre->addWidget(tsxx_);
    centre->addLayout(bottom);
    auto* all = new QHBoxLayout(this);
    all->addWidget(BuildLeftPanel());
    all->addLayout(centre, 1);
    all->addWidget(BuildRightPanel());
    resize(1110, 720);
}

// Loading comes first so that the first Redraw has state to show. The result is Accepted when the
// controller asked for the close, and Rejected after CloseForLimit or when the user dismisses the
// window.
int ReviewWindow::Run() {
    controller_->Form_Load();
    Redraw();
    return exec();
}

// Copies the whole controller state into the widgets, so it can be called after any event without
// knowing what changed. drawing_ is up for the whole pass and makes the click handlers ignore
// anything it sets off.
void ReviewWindow::Redraw() {
    drawing_ = true;
    const shell::ReviewWindowState& s = controller_->state();
    const shell::ExamWindowCommonState& c = controller_->common().state();
    setWindowTitle(Utf(s.caption));
    tsxx_->setText(Utf(c.status));
    cmdjj_->setVisible(s.topHandInVisible);
    xpmenu_->setVisible(s.panelsVisible);
    frame2_->setVisible(s.panelsVisible);
    marked_->setVisible(c.marked);
    unmarked_->setVisible(!c.marked);
    next_->setEnabled(c.nextEnabled);
    // Qt does not let the ticked button of an exclusive group be unticked directly. Going from 4
    // stars to 2 works because ticking button 2 releases button 4.
    for (int k = 1; k <= 5; ++k) stars_[k - 1]->setChecked(s.stars == k);
    essential_->setChecked(s.essential);
    ordinary_->setChecked(!s.essential);
    // The text is replaced only when it differs, since setPlainText would throw away the reader's
    // scroll position on each clock tick.
    if (txtpz_->toPlainText() != Utf(s.note)) txtpz_->setPlainText(Utf(s.note));
    auto row = classRows_.find(s.masteryClass);
    // A class without a button leaves the arrow where it is. Adding the arrow again moves it out
    // of its old cell, so one label serves all rows.
    if (row != classRows_.end()) {
        classGrid_->addWidget(picture1_, row->second, 1);
        picture1_->show();
    }
    labkskm_->setText(Utf(c.subject));
    labkksj_->setText(Utf(c.startTime));
    labsysj_->setText(Utf(c.remaining));
    labyysj_->setText(Utf(c.used));
    chkjp_->setChecked(s.keypadOption);
    chkjp_->setToolTip(Utf(s.keypadTooltip).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    drawing_ = false;
}

// Redraws everything and not just the clock labels, so any other state that the tick changed shows
// as well.
void ReviewWindow::ClockTicked() {
    controller_->common().ClockTicked();
    Redraw();
}

// A modal dialog runs its own event loop, and the code that opened it would keep waiting if only
// this window closed. findChildren searches the whole tree below the window, but a dialog with a
// parent elsewhere is not found.
void ReviewWindow::CloseForLimit() {
    // The window's own dialogs first, the innermost last opened.
    for (QDialog* d : findChildren<QDialog*>())
        if (d->isVisible()) d->reject();
    done(QDialog::Rejected);
}

// accept, reject and the close button all end up here, so the controller is unloaded before exec
// returns, whichever way the window closes.
void ReviewWindow::done(int result) {
    controller_->Form_Unload();
    QDialog::done(result);
}

bool ReviewWindow::event(QEvent* e) {
    const bool handled = QDialog::event(e);
    // controller_ is null until the constructor has created it, and an activation before that is
    // left to the base class. Later ones include the return from a dialog opened over this window,
    // which brings the display up to date.
    if (e->type() == QEvent::WindowActivate && controller_) {
        controller_->Form_Activate();
        Redraw();
    }
    return handled;
}

bool ReviewWindow::eventFilter(QObject* watched, QEvent* e) {
    // A click on the read-only note does the same as the cmdstpz button. Returning true keeps the
    // release from the text box; other events take the normal path.
    if (watched == txtpz_->viewport() && e->type() == QEvent::MouseButtonRelease) {
        controller_->cmdstpz_Click();
        Redraw();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void ReviewWindow::mouseMoveEvent(QMouseEvent* e) {
    // Less than 10 twips: the window's first pixel.
    if (e->position().x() < 1) {
        // Every move within that first pixel calls this again, so LeftEdge has to bear repeated
        // calls.
        controller_->LeftEdge();
        Redraw();
    }
    QDialog::mouseMoveEvent(e);
}

}  // namespace tavlen::app

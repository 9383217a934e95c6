/*
 * Runs the full-screen modal exam window: six web panes for the stem and five options, the answer
 * controls, the clock column and a slide-in menu. The rules live in the Frmfz controller; button
 * clicks and pointer events go through Run, which calls the controller and then draws its whole
 * state again. Typed answers skip that redraw, and clock ticks do their own. Show loads the
 * controller if needed and blocks until the window is done: the hide callback leaves the
 * controller loaded for the next Show, while Unload and the time limit unload it.
 */
#include "app/simexam/sim_exam_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"

namespace tavlen::app {
namespace {

// Index 0 is the stem; options take 1 to 5. The two arrays below start at the first option, so row
// i pairs with pane i + 1: row 2 is letter C with Option3, Checkcc and txtcc.
constexpr const char* kPaneNames[] = {"txttma", "txtaa", "txtbb", "txtcc", "txtdd", "txtee"};
constexpr const char* kOptionNames[] = {"Option1", "Option2", "Option3", "Option4", "Option5"};
constexpr const char* kCheckNames[] = {"checkaa", "checkbb", "Checkcc", "Checkdd", "Checkee"};
// The menu's rows: Command1(index) with its caption, in the order shown.
constexpr std::pair<int, const char*> kMenuRows[] = {
    {0, "选择试卷"},     {1, "自动显示答案"}, {2, "手动显示答案"}, {3, "试题界面设置"},
    {5, "设置精华星级"}, {-1, "试题批注"},    {4, "返回题库测试"}};
// How near the left edge a mouse move brings the menu in, in pixels.
constexpr int kMenuEdge = 4;

QString Utf(const std::string& s) {
    return QString::fromStdString(s);
}

QPushButton* Button(const QString& name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    return b;
}

QLabel* Label(const QString& name, const char* text, QWidget* parent) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

SimExamWindow::SimExamWindow(shell::CoreRoot& core, const SimExamServices& services,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    // The style sheet set in Build selects the window by this name, so the two must change
    // together.
    setObjectName(QStringLiteral("Frmfz"));
    setModal(true);
    const QString appPath = Utf(core.context().appPath);
    std::array<platform::browser::PageBrowser*, 6> panes{};
    for (size_t i = 0; i < views_.size(); ++i) {
        views_[i] = new QWebEngineView(this);
        views_[i]->setObjectName(QString::fromUtf8(kPaneNames[i]));
        // Keeps the web view from opening its browser context menu over the exam page.
        views_[i]->setContextMenuPolicy(Qt::NoContextMenu);
        panes_[i] = std::make_unique<WebPageBrowser>(*views_[i]);
        panes_[i]->SetBaseFolder(appPath);
        // The controller gets plain pointers; panes_ keeps the ownership, so the browsers must
        // stay in place while the controller uses them.
        panes[i] = panes_[i].get();
    }
    // Made after the panes it draws into and before Build, which already asks it for common(). The
    // callbacks copy what they need from services, which need not outlive this constructor. Hide
    // and close both end the dialog through a zero timer instead of calling done inside the
    // controller's own call; hide does not unload, so the state is kept.
    controller_ = std::make_unique<shell::Frmfz>(shell::FrmfzParts{
        .ctx = core.context(),
        .display = core.display(),
        .codec = core.codec(),
        .capture = core.capture(),
        .check = core.questionCheck(),
        .options = core.options(),
        .pump = pump_,
        .panes = panes,
        .unloadNoticePopup = services.unloadNoticePopup,
        .candidateInfo =
            [this, open = services.candidateInfo] {
                // An empty service makes the button do nothing; otherwise this window is passed
                // along as an argument.
                if (open) open(this);
            },
        .calculator =
            [this, open = services.calculator] {
                if (open) open(this);
            },
        .note = services.note,
        .questionChooser = services.questionChooser,
        .paperChooser = services.paperChooser,
        .displayDialog = services.displayDialog,
        .ratingDialog = services.ratingDialog,
        .answerPopup = services.answerPopup,
        .startupNotice = services.startupNotice,
        .hide = [this] { QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); }); },
        .close = [this] { Unload(); }});
    Build();
    BuildMenu();
    // Without tracking, Qt reports moves only while a button is held, and the menu could not open
    // on a plain move to the left edge.
    setMouseTracking(true);
}

SimExamWindow::~SimExamWindow() {
    // A window that was only hidden still has its controller loaded, so the unload is made up for
    // here, while the widgets still exist.
    if (controller_->loaded()) controller_->Form_Unload();
}

void SimExamWindow::Build() {
    // The exam screen's own dark background, whatever the skin gives other windows.
    setStyleSheet(QStringLiteral("QDialog#Frmfz { background-color: rgb(58,96,140); }"));

    status_ = Label(QStringLiteral("tsxx(2)"), "", this);
    status_->setStyleSheet(
        QStringLiteral("background: rgb(224,233,240); border-radius: 6px; "
                       "padding: 4px;"));
    auto* label1 = Label(QStringLiteral("Label1"), "此界面与真实考试界面相同", this);
    label1->setStyleSheet(QStringLiteral("color: white;"));
    auto* top = new QHBoxLayout;
    top->addWidget(status_, 1);
    top->addWidget(label1);

    auto* stemCaption = Label(QStringLiteral("RLabel2(0)"), "试题描述", this);
    answerCaption_ = Label(QStringLiteral("RLabel2(1)"), shell::kOptionsCaption, this);
    for (QLabel* l : {stemCaption, answerCaption_}) l->setStyleSheet("color: white;");

    optionGroup_ = new QButtonGroup(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        frames_[i] = new QFrame(this);
        frames_[i]->setObjectName(QStringLiteral("Frame1(%1)").arg(i));
        frames_[i]->setStyleSheet(QStringLiteral("background: rgb(248,248,248);"));
        frames_[i]->setFixedWidth(90);
        letters_[i] = Label(QStringLiteral("RLabel1(%1)").arg(i), "", frames_[i]);
        // Rows 0 to 4 give the letters A to E.
        letters_[i]->setText(QString(QChar('A' + i)));
        options_[i] = new QRadioButton(frames_[i]);
        options_[i]->setObjectName(QString::fromUtf8(kOptionNames[i]));
        checks_[i] = new QCheckBox(frames_[i]);
        checks_[i]->setObjectName(QString::fromUtf8(kCheckNames[i]));
        // Ids are one-based, matching the number Option_Click receives: row 0 sends 1 and row 4
        // sends 5.
        optionGroup_->addButton(options_[i], i + 1);
        auto* row = new QHBoxLayout(frames_[i]);
        row->addWidget(letters_[i]);
        row->addWidget(options_[i]);
        row->addWidget(checks_[i]);
        grid->addWidget(frames_[i], i, 0);
        grid->addWidget(views_[i + 1], i, 1);
        grid->setRowStretch(i, 1);
        // Only the candidate's clicks reach the controller; drawing sets the controls quietly.
        connect(options_[i], &QRadioButton::clicked, this, [this, k = i + 1](bool checked) {
            if (checked) Run([this, k] { controller_->Option_Click(k); });
        });
        connect(checks_[i], &QCheckBox::clicked, this, [this, k = i + 1](bool checked) {
            Run([this, k, checked] { controller_->Check_Click(k, checked); });
        });
    }
    txtsr_ = new QPlainTextEdit(this);
    txtsr_->setObjectName(QStringLiteral("txtsr"));
    txtsr_->hide();
    // Does not go through Run, so a keystroke causes no redraw. The drawing_ test ignores changes
    // that Redraw itself makes.
    connect(txtsr_, &QPlainTextEdit::textChanged, this, [this] {
        if (drawing_) return;
        controller_->txtsr_Change(txtsr_->toPlainText().toStdString());
    });

    auto* calculator = Button(QStringLiteral("SmartNetXpButton2"), "计算器", this);
    unmarked_ = Button(QStringLiteral("SmartNetXpButton4"), "未标记", this);
    marked_ = Button(QStringLiteral("buttred"), "已标记", this);
    previous_ = Button(QStringLiteral("SmartNetXpButton11"), "上一题", this);
    choose_ = Button(QStringLiteral("SmartNetXpButton3"), "选  题", this);
    next_ = Button(QStringLiteral("SmartNetXpButton12"), "下一题", this);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {calculator, unmarked_, marked_, previous_, choose_, next_}) {
        bottom->addWidget(b);
        b->installEventFilter(this);  // moving over them hides the menu
    }
    bottom->addStretch(1);
    connect(previous_, &QPushButton::clicked, this,
            [this] { Run([this] { controller_->SmartNetXpButton11_Click(); }); });
    connect(choose_, &QPushButton::clicked, this,
            [this] { Run([this] { controller_->SmartNetXpButton3_Click(); }); });
    connect(next_, &QPushButton::clicked, this, [this] { Run([this] { controller_->xyt(); }); });
    // The handlers below capture this reference, so the controller must not be replaced once the
    // buttons are built.
    shell::ExamWindowCommon& common = controller_->common();
    connect(calculator, &QPushButton::clicked, this,
            [this, &common] { Run([&common] { common.SmartNetXpButton2_Click(); }); });
    connect(unmarked_, &QPushButton::clicked, this,
            [this, &common] { Run([&common] { common.SmartNetXpButton4_Click(); }); });
    connect(marked_, &QPushButton::clicked, this,
            [this, &common] { Run([&common] { common.buttred_Click(); }); });

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(stemCaption);
    left->addWidget(views_[0], 2);
    left->addWidget(answerCaption_);
    left->addLayout(grid, 3);
    // Sits under the option grid with the same stretch. Redraw hides the option panes when this
    // box shows, and hidden widgets take no room, so the box gets the space instead.
    left->addWidget(txtsr_, 3);
    left->addLayout(bottom);
    auto* all = new QHBoxLayout(this);
    // The left margin of 16 is wider than kMenuEdge, so no laid-out child covers the strip where
    // the window itself must receive the mouse moves that open the menu.
    all->setContentsMargins(16, 12, 12, 12);
    all->addLayout(left, 1);
    all->addWidget(BuildRight());
}

QWidget* SimExamWindow::BuildRight() {
    auto* frame2 = new QFrame(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setFixedWidth(240);
    frame2->setStyleSheet(QStringLiteral(
        "QLabel { color: white; } QLabel[value=\"true\"] { background: rgb(89,128,169); "
        "border-radius: 6px; padding: 3px; }"));
    auto* layout = new QVBoxLayout(frame2);
    shell::ExamWindowCommon& common = controller_->common();
    auto* candidate = Button(QStringLiteral("XPButton2"), "考 生 信 息", frame2);
    layout->addWidget(candidate);
    connect(candidate, &QPushButton::clicked, this,
            [this, &common] { Run([&common] { common.XPButton2_Click(); }); });
    subject_ = Label(QStringLiteral("labkskm"), "", frame2);
    startTime_ = Label(QStringLiteral("labkksj"), "", frame2);
    remaining_ = Label(QStringLiteral("labsysj"), shell::kClockLabelDesign, frame2);
    used_ = Label(QStringLiteral("labyysj"), shell::kClockLabelDesign, frame2);
    // The first row is a heading and has no value label, hence the null.
    const std::pair<const char*, QLabel*> rows[] = {{"考试信息：", nullptr},
                                                    {"考试科目：", subject_},
                                                    {"开考时间：", startTime_},
                                                    {"剩余时间：", remaining_},
                                                    {"已用时间：", used_}};
    int i = 0;
    for (const auto& [caption, value] : rows) {
        layout->addWidget(Label(QStringLiteral("RLabel3(%1)").arg(i++), caption, frame2));
        if (value) {
            // Matches the value="true" selector in the style sheet above, which gives these labels
            // a box and leaves the captions as plain white text. It is set before the first
            // showing, so no re-polish is needed.
            value->setProperty("value", true);
            value->setWordWrap(true);
            layout->addWidget(value);
        }
    }
    layout->addStretch(1);
    reference_ = Button(QStringLiteral("XPbutton1"), shell::kReferenceCaption, frame2);
    // This button has no clicked handler: the pointer entering it is what calls the controller,
    // through eventFilter.
    reference_->installEventFilter(this);
    handIn_ = Button(QStringLiteral("buttjj"), "交  卷", frame2);
    auto* back = Button(QStringLiteral("XPbutton3"), "返回", frame2);
    for (QPushButton* b : {reference_, handIn_, back}) layout->addWidget(b);
    connect(back, &QPushButton::clicked, this,
            [this] { Run([this] { controller_->XPbutton3_Click(); }); });
    connect(handIn_, &QPushButton::clicked, this,
            [this, &common] { Run([&common] { common.buttjj_Click(); }); });
    return frame2;
}

void SimExamWindow::BuildMenu() {
    menu_ = new QFrame(this);
    menu_->setObjectName(QStringLiteral("xpmenu"));
    menu_->setStyleSheet(QStringLiteral("#xpmenu { background: rgb(224,233,240); }"));
    auto* layout = new QVBoxLayout(menu_);
    layout->addStretch(1);
    // The index, not the position, picks the command: the last row shown sends 4, while the row
    // with 5 stands above it. The row with -1 has no Command1 number and goes to cmdstpz_Click
    // instead.
    for (const auto& [index, caption] : kMenuRows) {
        const QString name =
            index < 0 ? QStringLiteral("cmdstpz") : QStringLiteral("Command1(%1)").arg(index);
        QPushButton* b = Button(name, caption, menu_);
        layout->addWidget(b);
        if (index < 0) {
            connect(b, &QPushButton::clicked, this,
                    [this] { Run([this] { controller_->common().cmdstpz_Click(); }); });
        } else {
            connect(b, &QPushButton::clicked, this,
                    [this, index] { Run([this, index] { controller_->Command1_Click(index); }); });
        }
    }
    layout->addStretch(1);
    menu_->setFixedWidth(160);
    // The menu belongs to no layout of the window: it floats over the left side, resizeEvent gives
    // it its height, and Redraw shows or hides it.
    menu_->hide();
}

void SimExamWindow::Show() {
    // After a hide the controller is still loaded, so showing the window again skips Form_Load and
    // continues with the old state. Form_Activate runs on each Show.
    if (!controller_->loaded()) {
        controller_->Form_Load();
        Redraw();
    }
    // The activation runs once the window is on screen, as its first showing.
    QTimer::singleShot(0, this, [this] { Run([this] { controller_->Form_Activate(); }); });
    showMaximized();
    // Blocks in its own event loop until done is called; the activation posted above runs inside
    // that loop.
    exec();
}

void SimExamWindow::Run(const std::function<void()>& handler) {
    handler();
    // The handler may have unloaded the controller, for example through the close callback; then
    // there is no state left to draw.
    if (controller_->loaded()) Redraw();
}

void SimExamWindow::Redraw() {
    // Stays set for the whole redraw and must be cleared at its end, or typed answers would no
    // longer reach the controller.
    drawing_ = true;
    const shell::FrmfzState& s = controller_->state();
    const shell::ExamWindowCommonState& common = controller_->commonState();
    const shell::AnswerControls& c = s.controls;
    status_->setText(Utf(common.status));
    answerCaption_->setText(Utf(c.caption));
    // An exclusive group cannot show no button selected: it is lifted while drawing.
    optionGroup_->setExclusive(false);
    for (int i = 0; i < 5; ++i) {
        const shell::OptionRow& r = c.rows[i];
        const QSignalBlocker blockOption(options_[i]);
        const QSignalBlocker blockCheck(checks_[i]);
        frames_[i]->setVisible(r.frameVisible);
        letters_[i]->setVisible(r.letterVisible);
        options_[i]->setVisible(r.optionVisible);
        checks_[i]->setVisible(r.checkVisible);
        options_[i]->setChecked(r.optionSelected);
        checks_[i]->setChecked(r.checkTicked);
        // A question answered by typing hides the option panes, even those the row marks visible,
        // to make room for the text box.
        views_[i + 1]->setVisible(r.paneVisible && !c.typedVisible);
    }
    // Restored only after the last row. While the group is exclusive, Qt refuses to uncheck the
    // selected button, so going from a question answered B to an unanswered one would leave B
    // selected.
    optionGroup_->setExclusive(true);
    txtsr_->setVisible(c.typedVisible);
    // setPlainText resets the cursor and the undo history, so text that already matches is left
    // alone and the candidate can go on typing in the middle of an answer. New text puts the
    // cursor at its end.
    if (txtsr_->toPlainText() != Utf(c.typedText)) {
        const QSignalBlocker block(txtsr_);
        txtsr_->setPlainText(Utf(c.typedText));
        txtsr_->moveCursor(QTextCursor::End);
    }
    previous_->setEnabled(s.previousEnabled);
    choose_->setEnabled(s.chooseEnabled);
    // Both the window's own state and the shared exam state must allow the next question.
    next_->setEnabled(s.nextEnabled && common.nextEnabled);
    // The two mark buttons take turns: one is visible at a time, and both follow the same enabled
    // flag.
    marked_->setVisible(common.marked);
    unmarked_->setVisible(!common.marked);
    marked_->setEnabled(s.markEnabled);
    unmarked_->setEnabled(s.markEnabled);
    reference_->setEnabled(s.referenceEnabled);
    reference_->setText(Utf(s.referenceCaption));
    handIn_->setEnabled(s.handInEnabled);
    subject_->setText(Utf(common.subject));
    startTime_->setText(Utf(common.startTime));
    remaining_->setText(Utf(common.remaining));
    used_->setText(Utf(common.used));
    menu_->setVisible(s.menuVisible);
    // The menu overlaps widgets placed by the layout, so it has to be lifted above them to be
    // seen.
    if (s.menuVisible) menu_->raise();
    drawing_ = false;
}

// Reached through the controller's close callback. The loaded test prevents a second Form_Unload,
// and done is posted so that it does not run inside the controller call that asked for it.
void SimExamWindow::Unload() {
    if (controller_->loaded()) controller_->Form_Unload();
    QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
}

// Each open dialog may be running its own event loop inside this window's exec, so those are ended
// before this one. Here done is called directly, not posted as in Unload.
void SimExamWindow::UnloadForTimeLimit() {
    // Its own dialogs first (the paper chooser, frmbj, the popups opened over it).
    for (QDialog* d : findChildren<QDialog*>())
        if (d->isVisible()) d->reject();
    if (controller_->loaded()) controller_->Form_Unload();
    done(QDialog::Accepted);
}

// The tick is passed on whether or not the controller is loaded; the redraw needs it still loaded
// afterwards.
void SimExamWindow::ClockTicked() {
    controller_->common().ClockTicked();
    if (controller_->loaded()) Redraw();
}

// QDialog's close handling also calls reject and ignores the close if the window is still visible,
// so a close request from the window system does nothing either. Code that ends this window must
// call done.
void SimExamWindow::reject() {
    // Escape does not close the exam screen; its own buttons do.
}

// Watches the bottom buttons and the reference button. Entering the reference button while it is
// enabled calls XPbutton1_Hover once per visit; entering a bottom button hides an open menu. The
// event is always passed on, so the buttons keep their normal behaviour.
bool SimExamWindow::eventFilter(QObject* watched, QEvent* event) {
    // A Leave that arrives while the popup is open does not end the visit; the pointer's position
    // is checked once the call returns.
    if (watched == reference_ && event->type() == QEvent::Leave && !answerPopupOpen_) {
        referenceRests_ = false;
    } else if (event->type() == QEvent::Enter && watched == reference_ && reference_->isEnabled()) {
        // Closing the popup brings the pointer back onto the button without a move of its own.
        if (referenceRests_ || answerPopupOpen_) return QDialog::eventFilter(watched, event);
        // Both flags are set before the call, so an Enter delivered while it runs does not start
        // it again.
        referenceRests_ = answerPopupOpen_ = true;
        Run([this] { controller_->XPbutton1_Hover(); });
        answerPopupOpen_ = false;
        // If the pointer is still over the button, the visit goes on and further Enter events are
        // ignored until a Leave. If it is elsewhere, the next Enter opens the popup again.
        referenceRests_ = reference_->rect().contains(reference_->mapFromGlobal(QCursor::pos()));
    } else if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (watched != reference_ && controller_->state().menuVisible)
            Run([this] { controller_->HideMenu(); });
    }
    return QDialog::eventFilter(watched, event);
}

void SimExamWindow::mouseMoveEvent(QMouseEvent* event) {
    const bool atEdge = event->position().x() < kMenuEdge;
    // Calls the controller only when something must change: x = 2 with the menu hidden opens it, x
    // = 300 with the menu open closes it, and x = 300 with it hidden does nothing, which spares a
    // full redraw on each mouse move.
    if (atEdge != controller_->state().menuVisible)
        Run([this, atEdge] { controller_->SurfaceMouseMove(atEdge); });
    QDialog::mouseMoveEvent(event);
}

void SimExamWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Keeps the menu at the left edge over the full height, with the fixed width from BuildMenu.
    menu_->setGeometry(0, 0, menu_->width(), height());
}

}  // namespace tavlen::app

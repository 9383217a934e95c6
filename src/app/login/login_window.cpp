/*
 * Draws the login window from the controller's view state and sends typing, clicks, keys and timer
 * ticks back to it. Text and check changes only update the controller; other events go through
 * Forward, which runs the handler and then redraws. Redraw also starts and stops the two timers,
 * sizes, shows or hides the window and carries out a focus request. While it works, drawing_ holds
 * back the events its own changes cause. A separate small dialog shows the login log.
 */
#include "app/login/login_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace tavlen::app {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The window's pixel height from its height in twips (15 twips a pixel).
int PixelsOfTwips(int twips) {
    // Whole division drops the remainder: 4000 twips give 266 pixels.
    return twips / 15;
}

}  // namespace

FrmLoginView::FrmLoginView(shell::frmLogin& controller, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      c_(controller) {
    setObjectName("frmLogin");

    txtkh_ = new QLineEdit(this);
    txtkh_->setObjectName("txtkh");
    QFont bold = txtkh_->font();
    bold.setBold(true);
    bold.setPointSizeF(10.5);
    txtkh_->setFont(bold);
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName("txtPassword");
    txtPassword_->setEchoMode(QLineEdit::Password);
    check1_ = new QCheckBox(QStringLiteral("保存密码"), this);
    check1_->setObjectName("Check1");
    checkzt_ = new QCheckBox(QStringLiteral("自动登录"), this);
    checkzt_->setObjectName("Checkzt");
    xpButton1_ = new QPushButton(QStringLiteral("正式登录"), this);
    xpButton1_->setObjectName("XPbutton1");
    xpButton3_ = new QPushButton(QStringLiteral("检查更新"), this);
    xpButton3_->setObjectName("XPbutton3");
    xpButton2_ = new QPushButton(QStringLiteral("退出系统"), this);
    xpButton2_->setObjectName("XPButton2");
    for (QPushButton* b : {xpButton1_, xpButton3_, xpButton2_}) b->setAutoDefault(false);
    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    label1_->setWordWrap(true);
    frame2_ = new QGroupBox(this);
    frame2_->setObjectName("Frame2");
    text1_ = new QPlainTextEdit(frame2_);
    text1_->setObjectName("Text1");
    text1_->setReadOnly(true);
    text1_->setFixedHeight(72);
    command1_ = new QPushButton(QStringLiteral("不再提示"), frame2_);
    command1_->setObjectName("Command1");
    timer2_ = new QTimer(this);
    // Neither timer is started here; Redraw does so when the view state asks for it.
    timer2_->setObjectName("Timer2");
    timer2_->setInterval(1000);
    probePoll_ = new QTimer(this);
    probePoll_->setObjectName("ProbePoll");
    probePoll_->setInterval(50);

    auto* loginFrame = new QGroupBox(this);
    loginFrame->setObjectName("Frame1");
    auto* grid = new QGridLayout(loginFrame);
    grid->addWidget(new QLabel(QStringLiteral("学习卡号："), loginFrame), 0, 0);
    grid->addWidget(txtkh_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("登录密码："), loginFrame), 1, 0);
    grid->addWidget(txtPassword_, 1, 1, 1, 2);
    grid->addWidget(check1_, 2, 1);
    grid->addWidget(checkzt_, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(xpButton1_);
    buttons->addWidget(xpButton3_);
    buttons->addWidget(xpButton2_);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->addWidget(label1_, 4, 0, 1, 3);

    auto* hint = new QVBoxLayout(frame2_);
    hint->addWidget(text1_);
    hint->addWidget(command1_, 0, Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(loginFrame);
    layout->addWidget(frame2_);
    layout->addStretch();

    connect(txtkh_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!drawing_) c_.SetCardText(t.toStdString());
    });
    connect(txtPassword_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!drawing_) c_.SetPasswordText(t.toStdString());
    });
    // toggled also fires on setChecked, so without the drawing_ test Redraw would report its own
    // changes as the user's.
    connect(check1_, &QCheckBox::toggled, this, [this](bool on) {
        if (!drawing_) c_.SetCheck1(on);
    });
    connect(checkzt_, &QCheckBox::toggled, this, [this](bool on) {
        if (!drawing_) c_.SetCheckzt(on);
    });
    // Return and the keypad's Enter both raise returnPressed and reach the controller as key 13.
    connect(txtkh_, &QLineEdit::returnPressed, this,
            [this] { Forward([this] { c_.KeyInCardOrPassword(13); }); });
    connect(txtPassword_, &QLineEdit::returnPressed, this,
            [this] { Forward([this] { c_.KeyInCardOrPassword(13); }); });
    connect(xpButton1_, &QPushButton::clicked, this,
            [this] { Forward([this] { c_.XPbutton1_Click(); }); });
    connect(xpButton3_, &QPushButton::clicked, this,
            [this] { Forward([this] { c_.XPbutton3_Click(); }); });
    connect(xpButton2_, &QPushButton::clicked, this,
            [this] { Forward([this] { c_.XPButton2_Click(); }); });
    connect(command1_, &QPushButton::clicked, this,
            [this] { Forward([this] { c_.Command1_Click(); }); });
    connect(timer2_, &QTimer::timeout, this, [this] { Forward([this] { c_.Timer2_Timer(); }); });
    connect(probePoll_, &QTimer::timeout, this, [this] { Forward([this] { c_.PollProbe(); }); });
    // Key presses on this button have to be seen before the button handles them; eventFilter takes
    // them.
    xpButton1_->installEventFilter(this);
}

// Events that arrive while Redraw is setting widgets are dropped, not queued. The flag is down
// while the handler itself runs, so events from a nested event loop, such as a modal dialog's, are
// still forwarded.
template <typename F>
void FrmLoginView::Forward(F handler) {
    if (drawing_) return;
    handler();
    Redraw();
}

void FrmLoginView::Load() {
    // The controller's load fills the state that Redraw then shows, including whether the window
    // is visible at all.
    c_.Form_Load();
    Redraw();
}

void FrmLoginView::Redraw() {
    drawing_ = true;
    const shell::LoginView& v = c_.view();
    setWindowTitle(Q(v.caption));
    // Redraws also come from timer ticks while the user types. Setting equal text would throw the
    // cursor to the end each time, so only a real difference is written.
    if (txtkh_->text() != Q(v.txtkh)) txtkh_->setText(Q(v.txtkh));
    if (txtPassword_->text() != Q(v.txtPassword)) txtPassword_->setText(Q(v.txtPassword));
    check1_->setChecked(v.Check1);
    checkzt_->setChecked(v.Checkzt);
    xpButton1_->setEnabled(v.XPbutton1Enabled);
    label1_->setText(Q(v.Label1));
    text1_->setPlainText(Q(v.hintText));
    frame2_->setVisible(v.hintShown);
    // Calling start on a running timer begins its interval again. With the probe timer redrawing
    // at 50 ms, an unconditional start would keep the 1000 ms timer from ever running out.
    if (v.Timer2Enabled && !timer2_->isActive()) timer2_->start();
    if (!v.Timer2Enabled) timer2_->stop();
    // The fast poll runs only while a probe is under way and Timer2 is enabled, so turning Timer2
    // off stops both timers.
    const bool probing = v.Timer2Enabled && c_.ProbeUnderWay();
    if (probing && !probePoll_->isActive()) probePoll_->start();
    if (!probing) probePoll_->stop();

    setFixedWidth(440);
    // Showing or hiding frame2_ changes the space needed; the layout is brought up to date before
    // sizeHint is read.
    layout()->activate();
    // The state's height is a minimum: 4500 twips are 300 pixels, but a size hint of 320 wins, so
    // the content is not cut off.
    setFixedHeight(std::max(PixelsOfTwips(v.heightTwips), sizeHint().height()));

    // Acts only on a change, so a redraw does not move a window that is already showing back to
    // the centre.
    if (v.visible && !isVisible()) {
        if (QScreen* screen = this->screen()) {
            // For an available area of 1920 by 1040 at the origin and a window of 440 by 300, the
            // centres are (959, 519) and (219, 149), which puts the corner at (740, 370).
            move(screen->availableGeometry().center() - rect().center());
        }
        show();
    } else if (!v.visible && isVisible()) {
        hide();
    }
    switch (v.focus) {
        case shell::LoginView::Focus::Card:
            txtkh_->setFocus();
            break;
        case shell::LoginView::Focus::LoginButton:
            xpButton1_->setFocus();
            break;
        case shell::LoginView::Focus::None:
            break;
    }
    // A focus request is used once. Left standing, it would pull the focus away from the user at
    // the next timer redraw.
    c_.view().focus = shell::LoginView::Focus::None;
    drawing_ = false;
}

void FrmLoginView::keyPressEvent(QKeyEvent* event) {
    // Any key typed while the window itself has the focus logs in; keys that a box or a check
    // box passed on are not the window's.
    QWidget* focus = focusWidget();
    // Keys without text, such as Shift or the arrows, do not log in and go to the base class.
    if ((focus == nullptr || focus == this) && !event->text().isEmpty()) {
        Forward([this] { c_.KeyOnButtonOrWindow(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

// Handles keys with text on the login button. Returning true keeps the key from the button, so
// Space does not also click it and call XPbutton1_Click.
bool FrmLoginView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == xpButton1_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty()) {
            Forward([this] { c_.KeyOnButtonOrWindow(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmLoginView::closeEvent(QCloseEvent* event) {
    // Closing the window ends the program, as "退出系统" does.
    Forward([this] { c_.XPButton2_Click(); });
    // The event is accepted after the controller has run, whatever its handler did.
    event->accept();
}

// Copies the text into a read-only box once; later changes to the log do not show in an open
// dialog.
FrmdlrzView::FrmdlrzView(const std::string& text, QWidget* parent) : QDialog(parent) {
    setObjectName("Frmdlrz");
    setWindowTitle(QStringLiteral("登录日志"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);
    auto* text1 = new QPlainTextEdit(this);
    text1->setObjectName("Text1");
    text1->setReadOnly(true);
    // Turns "a\r\nb" into "a\nb"; a \r that stands alone is kept.
    text1->setPlainText(Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text1);
    resize(480, 320);
}

// Blocks until the user closes the log; the dialog has no parent and is destroyed on return.
void QtLoginLogWindow::ShowLog(const std::string& frmdlrzText) {
    FrmdlrzView dialog(frmdlrzText);
    dialog.exec();
}

}  // namespace tavlen::app

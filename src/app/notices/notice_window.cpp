/*
 * Mirrors the state of the notice controller in a small window that stays on top. The timer and
 * the buttons call tip_, which reports changes back through SetChanged, and Redraw brings the
 * controls in line with the new state. Closing takes the same path: Redraw finds open false and
 * fades the window out.
 */
#include "app/notices/notice_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"
#include "pages/page_writers.h"

namespace tavlen::app {
namespace {

// Distance from the work area's right and bottom edges.
constexpr int kRightGap = 13;
constexpr int kBottomGap = 10;
constexpr int kFadeMs = 250;

}  // namespace

FrmTipView::FrmTipView(online::frmTip& tip, const QString& appPath, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint),
      tip_(tip) {
    setObjectName(QStringLiteral("frmTip"));
    setFixedSize(300, 220);
    view_ = new QWebEngineView(this);
    view_->setObjectName(QStringLiteral("WebBrowser1"));
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    browser_ = std::make_unique<WebPageBrowser>(*view_);
    browser_->SetBaseFolder(appPath);
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    command1_ = new QPushButton(QStringLiteral("查看在线公告"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    auto* cmdOK = new QPushButton(QStringLiteral("关闭"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(1000);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1_);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(view_, 1);
    layout->addWidget(label1_);
    layout->addLayout(buttons);

    connect(timer2_, &QTimer::timeout, this, [this] { tip_.Timer2_Timer(); });
    connect(command1_, &QPushButton::clicked, this, [this] { tip_.Command1_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { tip_.cmdOK_Click(); });
    tip_.SetChanged([this] { Redraw(); });
    Redraw();
}

FrmTipView::~FrmTipView() {
    // The callback captures this view and the controller outlives it, so it is removed before the
    // view goes.
    tip_.SetChanged({});
}

void FrmTipView::PlaceBottomRight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // QRect::right() is left + width - 1: a work area 1920 wide starting at 0 gives 1919, so a
    // frame 300 wide lands at x = 1919 - 300 - 13 = 1606.
    move(area.right() - frameGeometry().width() - kRightGap,
         area.bottom() - frameGeometry().height() - kBottomGap);
}

void FrmTipView::Redraw() {
    const online::TipWindowState& s = tip_.state();
    if (!s.open) {
        timer2_->stop();
        // Forgets the drawn page, so that the next opening writes its HTML again even if the
        // revision is the same.
        shownRevision_ = 0;
        if (!isVisible()) return;
        // Fade out without a nested event loop; hide at the end.
        auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(kFadeMs);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, this, [this] {
            // The notice may have opened again during the fade; it then stays visible and just
            // gets its full opacity back.
            if (!tip_.state().open) hide();
            setWindowOpacity(1.0);
        });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    setWindowTitle(QString::fromStdString(s.caption));
    label1_->setText(QString::fromStdString(s.label1));
    label1_->setVisible(s.label1Visible);
    command1_->setVisible(s.command1Visible);
    // The page is written once per revision; the countdown's redraws would otherwise reload it
    // every second.
    if (s.htmlRevision != shownRevision_) {
        shownRevision_ = s.htmlRevision;
        pages::WriteHtmlMargin0(*browser_, s.html);
    }
    // Starting a running QTimer restarts its interval, so frequent redraws would hold back the
    // next tick.
    if (s.countdownOn && !timer2_->isActive()) timer2_->start();
    if (!s.countdownOn) timer2_->stop();
    if (!isVisible()) {
        setWindowOpacity(1.0);
        show();
        // Placed after show(), because frameGeometry() includes the title bar and borders only
        // once the window has been shown.
        PlaceBottomRight();
    }
}

}  // namespace tavlen::app

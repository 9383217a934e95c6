/*
 * Lists recently done papers on a web page with command buttons below it. Button clicks and the
 * page's zjsj command both go to frm_ and then to Redraw, which closes the dialog once the
 * controller is no longer open. The dialog also serves as the SyncProgress that draws on its own
 * bar.
 */
#include "app/records/recent_papers_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"

namespace tavlen::app {

FrmzjsjDialog::FrmzjsjDialog(papers::PapersContext& ctx, papers::MainHandIn& handIn,
                             common::classSql& serverWorkSql, const std::string& subject,
                             QWidget* parent)
    : QDialog(parent), host_(ctx.log) {
    setObjectName(QStringLiteral("frmzjsj"));
    setWindowTitle(QStringLiteral("最近做过的试卷        "));
    setModal(true);
    auto* view = new QWebEngineView(this);
    view->setObjectName(QStringLiteral("xtweb"));
    xtweb_ = std::make_unique<WebPageBrowser>(*view);
    xtweb_->SetBaseFolder(QString::fromStdString(ctx.appPath));
    // The controller receives this dialog before progress_ exists, so its constructor must not
    // call Show, SetValue or Hide.
    frm_ = std::make_unique<shell::Frmzjsj>(ctx, handIn, serverWorkSql, *this, *xtweb_, subject);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->hide();

    auto* buttons = new QGridLayout;
    for (int k = 0; k < shell::kRecentPaperButtonCount; ++k) {
        const auto button = static_cast<shell::RecentPaperButton>(k);
        auto* b = new QPushButton(QString::fromUtf8(shell::RecentPaperButtonCaption(button)), this);
        b->setObjectName(QStringLiteral("Command%1").arg(k + 1));
        connect(b, &QPushButton::clicked, this, [this, button] {
            frm_->Click(button);
            Redraw();
        });
        if (button == shell::RecentPaperButton::Download) download_ = b;
        // Five buttons to a row: k = 7, named Command8, lands in row 1, column 2.
        buttons->addWidget(b, k / 5, k % 5);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view, 1);
    layout->addWidget(new QLabel(QStringLiteral("提示：点击“进入”打开对应试卷。"), this));
    layout->addWidget(progress_);
    layout->addLayout(buttons);
    resize(760, 520);

    hostBound_ = host_.Init(*xtweb_);
    // Objects and the page command are registered only on a bound host; Open passes the same flag
    // to Form_Load.
    if (hostBound_) {
        host_.AddObject("CT", ct_);
        host_.AddObject("txta", txta_);
        // The list page sends only zjsj(n).
        pages::BindCommand(ct_, "zjsj", [this](int n) {
            frm_->zjsj(n);
            Redraw();
        });
    }
}

FrmzjsjDialog::~FrmzjsjDialog() {
    // Members die in reverse order, txta_ and ct_ before host_, so the host is released here while
    // both still exist.
    host_.Release();
}

void FrmzjsjDialog::Open() {
    // When the load fails the dialog is never shown.
    if (!frm_->Form_Load(hostBound_)) return;
    exec();
}

void FrmzjsjDialog::Redraw() {
    // download_ is set only if the constructor's loop met the Download button, so that button must
    // stay within kRecentPaperButtonCount.
    download_->setEnabled(frm_->state().downloadEnabled);
    if (!frm_->state().open) accept();
}

void FrmzjsjDialog::Show(int max) {
    progress_->setRange(0, max);
    progress_->setValue(0);
    progress_->show();
    // repaint draws at once instead of waiting for the event loop, so the bar appears even while
    // the calling code keeps the thread busy.
    progress_->repaint();
}

void FrmzjsjDialog::SetValue(int n) {
    progress_->setValue(n);
    progress_->repaint();
}

void FrmzjsjDialog::Hide() {
    progress_->hide();
}

}  // namespace tavlen::app

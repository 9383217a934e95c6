/*
 * Shows the study report in a modal dialog with a fixed size. The constructor prepares the page
 * host, draws the loaded state and starts a timer; the first report follows about two seconds
 * later. Later reports come from the page through ct.kmjd. Both ways end in Report, which redraws
 * from the state of window_ and passes the status on.
 */
#include "app/progress/frmxxjd.h"

#include <QProgressBar>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"
#include "platform/ui/failure_report.h"

namespace tavlen::app {

Frmxxjd::Frmxxjd(StudyProgressParts parts, QWidget* parent)
    : QDialog(parent),
      prompt_(parts.prompt),
      log_(parts.log),
      window_(parts.bank, parts.work, parts.appPath, std::move(parts.subjects),
              std::move(parts.subject)) {
    setObjectName(QStringLiteral("frmxxjd"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    view_ = new QWebEngineView(this);
    view_->setObjectName(QStringLiteral("brwjd"));
    progressBar1_ = new QProgressBar(this);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    // An equal minimum and maximum make Qt show a busy indicator instead of a percentage.
    progressBar1_->setRange(0, 0);
    progressBar1_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_, 1);
    layout->addWidget(progressBar1_);
    setFixedSize(760, 520);

    brwjd_ = std::make_unique<WebPageBrowser>(*view_);
    brwjd_->SetBaseFolder(QString::fromStdString(parts.appPath));
    // Without the host the subject buttons do nothing; the report still shows.
    if (host_.Init(*brwjd_)) {
        host_.AddObject("ct", ct_);
        pages::BindCommand(ct_, "kmjd", [this](int i) { kmjd(i); });
    }
    window_.Form_Load();
    // The first page is written after ct has been registered with the host, so its buttons can
    // find the object.
    Redraw();
    timer1_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, &Frmxxjd::Timer1_Timer);
    timer1_.start();
}

Frmxxjd::~Frmxxjd() {
    timer1_.stop();
    // Done in the destructor body, while the page and the bound objects still exist.
    host_.Release();
}

void Frmxxjd::Timer1_Timer() {
    // Makes the repeating timer fire once; the remaining second is a single shot that lapses if
    // the dialog is destroyed first.
    timer1_.stop();
    // One more second before the report of the main window's subject.
    QTimer::singleShot(1000, this, [this] {
        progressBar1_->show();
        Report(window_.Timer1_Timer());
    });
}

void Frmxxjd::kmjd(int i) {
    progressBar1_->show();
    Report(window_.kmjd(i));
}

void Frmxxjd::Report(const Status& status) {
    progressBar1_->hide();
    // Runs on failure too, so the window matches the state before the failure is reported.
    Redraw();
    (void)ui::ReportFailure(prompt_, log_, status, kStudyProgressFailedMessage);
}

void Frmxxjd::Redraw() {
    const shell::StudyProgressWindowState& s = window_.state();
    setWindowTitle(QString::fromStdString(s.caption));
    // An unchanged page is not written again, which spares the browser a reload.
    if (s.page != shownPage_) {
        shownPage_ = s.page;
        brwjd_->WritePage(s.page);
    }
}

}  // namespace tavlen::app

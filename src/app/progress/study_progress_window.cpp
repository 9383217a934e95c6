#include "app/progress/study_progress_window.h"

#include <QProgressBar>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <algorithm>

#include "app/browser/web_page_browser.h"
#include "platform/ui/failure_report.h"

namespace tavlen::app {
namespace {
constexpr int kProgressSteps = 1000;
}  // namespace

Frmxxjd::Frmxxjd(StudyProgressParts parts, QWidget* parent)
    : QDialog(parent),
      prompt_(parts.prompt),
      log_(parts.log),
      window_(parts.bank, parts.bankMemo, parts.work, parts.appPath, std::move(parts.subjects),
              std::move(parts.subject)) {
    setObjectName(QStringLiteral("frmxxjd"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    view_ = new QWebEngineView(this);
    view_->setObjectName(QStringLiteral("brwjd"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_, 1);
    setFixedSize(760, 520);
    // Across the middle, over the page.
    progressBar1_ = new QProgressBar(this);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setGeometry(40, height() / 2 - 12, width() - 80, 24);
    progressBar1_->hide();

    brwjd_ = std::make_unique<WebPageBrowser>(*view_);
    brwjd_->SetBaseFolder(QString::fromStdString(parts.appPath));
    // Without the host the subject buttons do nothing; the report still shows.
    if (host_.Init(*brwjd_)) {
        host_.AddObject("ct", ct_);
        pages::BindCommand(ct_, "kmjd", [this](int i) { kmjd(i); });
    }
    // The report is computed on the window thread: the bar is drawn at once at every step.
    window_.OnProgress([this] { RedrawProgress(); });
    window_.Form_Load();
    Redraw();
    timer1_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, &Frmxxjd::Timer1_Timer);
    timer1_.start();
}

Frmxxjd::~Frmxxjd() {
    timer1_.stop();
    host_.Release();
}

void Frmxxjd::Timer1_Timer() {
    timer1_.stop();
    // One more second before the report of the main window's subject.
    QTimer::singleShot(1000, this, [this] { Report(window_.Timer1_Timer()); });
}

void Frmxxjd::kmjd(int i) {
    Report(window_.kmjd(i));
}

void Frmxxjd::RedrawProgress() {
    const shell::StudyProgressWindowState& s = window_.state();
    if (!s.progressVisible) {
        progressBar1_->hide();
        return;
    }
    // The counts are scaled to the bar's int range.
    const auto max = std::max<std::int64_t>(s.progressMax, 1);
    const int value = static_cast<int>(s.progressValue * kProgressSteps / max);
    if (!progressBar1_->isVisible()) {
        progressBar1_->setRange(0, kProgressSteps);
        progressBar1_->setValue(value);
        progressBar1_->show();
        progressBar1_->raise();
        progressBar1_->repaint();
    }
    progressBar1_->setValue(value);  // repaints at once when the drawn bar changes
}

void Frmxxjd::Report(const Status& status) {
    Redraw();
    (void)platform::ui::ReportFailure(prompt_, log_, status, kStudyProgressFailedMessage);
}

void Frmxxjd::Redraw() {
    const shell::StudyProgressWindowState& s = window_.state();
    setWindowTitle(QString::fromStdString(s.caption));
    if (s.page != shownPage_) {
        shownPage_ = s.page;
        brwjd_->WritePage(s.page);
    }
}

}  // namespace tavlen::app

#include "app/main_window/legacy_import_progress_view.h"

#include <QCoreApplication>

namespace tavlen::app {
namespace {

// The import runs inside the load: the windows are drawn, the candidate's input waits.
void Draw() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

LegacyImportProgressView::LegacyImportProgressView(QString appPath,
                                                   std::function<QProgressBar*()> bar)
    : appPath_(std::move(appPath)), bar_(std::move(bar)) {}

LegacyImportProgressView::~LegacyImportProgressView() {
    tip_.SetChanged({});
}

void LegacyImportProgressView::ShowTip(const std::string& html) {
    if (!tipView_) tipView_ = std::make_unique<FrmTipView>(tip_, appPath_);
    tip_.ShowTipPlain(html);
    Draw();
}

void LegacyImportProgressView::SetBar(int maximum, int value) {
    QProgressBar* bar = bar_();
    if (!bar) return;
    bar->setRange(0, std::max(maximum, 1));
    bar->setValue(std::min(std::max(value, 0), bar->maximum()));
    bar->show();
    Draw();
}

void LegacyImportProgressView::Hide() {
    tip_.Unload();
    if (QProgressBar* bar = bar_()) {
        bar->hide();
        bar->setRange(0, 0);  // back to the busy bar of the predicted papers' download
    }
    Draw();
}

}  // namespace tavlen::app

/*
 * Shows a progress bar above a please-wait text in a small tool window that stays on top. The
 * popup never moves the bar itself; callers set range and value through progressBar().
 */
#include "app/records/progress_popup_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tavlen::app {

FrmtsxxPopup::FrmtsxxPopup(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmtsxx"));
    setWindowTitle(QStringLiteral("提示信息"));
    progressBar1_ = new QProgressBar(this);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    auto* label = new QLabel(QStringLiteral("试题信息正在处理中，请稍等......"), this);
    label->setObjectName(QStringLiteral("Labts"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(progressBar1_);
    layout->addWidget(label);
    resize(320, 90);
}

void FrmtsxxPopup::resizeEvent(QResizeEvent* event) {
    // The flag below is set only when missing, because changing window flags makes Qt hide the
    // widget.
    QWidget::resizeEvent(event);
    // SetWindowTopMost: back on the topmost layer, then repainted.
    if (!(windowFlags() & Qt::WindowStaysOnTopHint)) setWindowFlag(Qt::WindowStaysOnTopHint, true);
    update();
}

}  // namespace tavlen::app

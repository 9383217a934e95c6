/*
 * Shows an update check that advances one step per second on a Qt timer. The constructor builds
 * the widgets, runs Form_Load, draws the first state and starts the timer; each Tick then runs the
 * controller's step and copies its state into the widgets. The timer needs no visible window, so
 * the check can also run hidden.
 */
#include "app/update/update_window.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tavlen::app {

Frmupdate::Frmupdate(shell::UpdateWindowParts parts, QWidget* parent)
    : QDialog(parent), check_(std::move(parts)) {
    setObjectName("frmupdate");
    setWindowTitle(QString::fromUtf8("Tavlen软件更新检查"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto add = [&](auto* widget, const char* name) {
        widget->setObjectName(name);
        layout->addWidget(widget);
        return widget;
    };
    label2_ = add(new QLabel(this), "Label2");
    progressBar1_ = add(new QProgressBar(this), "ProgressBar1");
    add(new QLabel(QString::fromUtf8("更新文件列表："), this), "Label3");
    list1_ = add(new QListWidget(this), "List1");
    list1_->setEnabled(false);
    add(new QLabel(QString::fromUtf8("等待操作："), this), "Label1Caption");
    label1_ = add(new QLabel(this), "Label1");
    command1_ = add(new QPushButton(QString::fromUtf8("开始更新"), this), "Command1");
    add(new QPushButton(QString::fromUtf8("退出更新"), this), "Command2");
    timer1_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, &Frmupdate::Tick);
    check_.Form_Load();
    Redraw();
    timer1_.start();
}

void Frmupdate::Tick() {
    check_.Timer1_Timer();
    Redraw();
    // Tested before Decided(), so an unloaded check closes the dialog, while one that is merely
    // decided stops the ticks and leaves it as it is.
    if (check_.state().unloaded) {
        timer1_.stop();
        reject();
    } else if (check_.Decided()) {
        timer1_.stop();
    }
}

void Frmupdate::Redraw() {
    const shell::UpdateWindowState& s = check_.state();
    label2_->setText(QString::fromStdString(s.Label2));
    label1_->setText(QString::fromStdString(s.Label1));
    // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is at least 1.
    progressBar1_->setMaximum(std::max(s.ProgressMax, 1));
    // QProgressBar ignores a value beyond its maximum, so it is capped: value 7 with maximum 5
    // shows 5.
    progressBar1_->setValue(std::min(s.ProgressValue, std::max(s.ProgressMax, 1)));
    // Refilled only when the number of paths differs, so other ticks leave the items alone.
    if (list1_->count() != static_cast<int>(s.List1.size())) {
        list1_->clear();
        for (const std::string& path : s.List1) {
            // Passing list1_ to the constructor appends the item and gives the list its ownership.
            auto* item = new QListWidgetItem(QString::fromStdString(path), list1_);
            item->setCheckState(Qt::Checked);
        }
    }
    command1_->setEnabled(s.Command1Enabled);
}

}  // namespace tavlen::app

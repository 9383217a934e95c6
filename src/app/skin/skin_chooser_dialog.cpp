/*
 * Builds the skin list and a row of three buttons, and passes each click to the controller in
 * chooser_. After every handler, Redraw copies the caption and the current skin from the
 * controller's state back into the widgets, and closes the dialog when that state says it is
 * unloaded. No button closes the window directly.
 */
#include "app/skin/skin_chooser_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavlen::app {

Frmhf::Frmhf(shell::SkinChooserParts parts, QWidget* parent)
    : QDialog(parent), chooser_(std::move(parts)) {
    setObjectName(QStringLiteral("frmhf"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    file1_ = new QListWidget(frame);
    file1_->setObjectName(QStringLiteral("File1"));
    // itemClicked comes from the mouse, not from setCurrentItem, so the selection made in Redraw
    // does not run this handler again.
    connect(file1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        chooser_.File1_Click(item->text().toStdString());
        Redraw();
    });
    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, const char*> names[] = {
        {"Command2", "默认皮肤"}, {"Command3", "推荐皮肤"}, {"Command1", "关闭"}};
    // Paired with names by index, so both arrays must keep the same order: entry 2 ties "关闭" to
    // Command1_Click.
    void (shell::SkinChooser::*handlers[])() = {&shell::SkinChooser::Command2_Click,
                                                &shell::SkinChooser::Command3_Click,
                                                &shell::SkinChooser::Command1_Click};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(names[i].second), frame);
        b->setObjectName(QString::fromUtf8(names[i].first));
        connect(b, &QPushButton::clicked, this, [this, h = handlers[i]] { Forward(h); });
        buttons->addWidget(b);
    }
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(file1_, 1);
    inner->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    setFixedSize(360, 300);

    // Form_Load runs before File1 is read. The list is filled only here; Redraw moves the
    // selection but adds no names.
    chooser_.Form_Load();
    for (const std::string& name : chooser_.state().File1) {
        file1_->addItem(QString::fromStdString(name));
    }
    Redraw();
}

void Frmhf::Forward(void (shell::SkinChooser::*handler)()) {
    (chooser_.*handler)();
    Redraw();
}

void Frmhf::Redraw() {
    setWindowTitle(QString::fromStdString(chooser_.state().caption));
    const auto current =
        file1_->findItems(QString::fromStdString(chooser_.state().current), Qt::MatchExactly);
    // A current skin that is not in the list clears the selection.
    file1_->setCurrentItem(current.isEmpty() ? nullptr : current.front());
    if (chooser_.state().unloaded) accept();
}

}  // namespace tavlen::app

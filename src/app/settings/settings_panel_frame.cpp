/*
 * Shows the system options as check boxes and a time-limit field, and keeps no option values of
 * its own: what is drawn comes from the panel object. A click or a save runs its handler, then
 * draws the controls again from the panel, then runs the owner's callback, so an option that
 * alters another shows at once. Typing in the time limit takes a shorter path and only tells the
 * panel.
 */
#include "app/settings/settings_panel_frame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavlen::app {

SettingsPanelView::SettingsPanelView(shell::SettingsPanel& panel, std::function<void()> changed,
                                     QWidget* parent)
    : QGroupBox(QStringLiteral("系统设置"), parent), panel_(panel), changed_(std::move(changed)) {
    setObjectName(QStringLiteral("FrameOptions"));
    checkclip_ = Box("Checkclip", "是否自动登录系统", &shell::SettingsPanel::Checkclip_Click);
    check2_ = Box("Check2", "测试时自动显示答案", &shell::SettingsPanel::Check2_Click);
    check1_ = Box("Check1", "测试时手动显示答案", &shell::SettingsPanel::Check1_Click);
    check4_ = Box("Check4", "显示输入准考证界面", &shell::SettingsPanel::Check4_Click);
    // Hidden but still made and wired, since Redraw sets it along with the others and needs a
    // valid pointer.
    check4_->hide();
    checkupdate_ =
        Box("Checkupdate", "登录时是否检查更新", &shell::SettingsPanel::Checkupdate_Click);
    chkjp_ = Box("chkjp", "启用键盘快捷键做题", &shell::SettingsPanel::chkjp_Click);
    txtcssj_ = new QLineEdit(this);
    txtcssj_->setObjectName(QStringLiteral("Txtcssj"));
    txtcssj_->setMaxLength(9);
    txtcssj_->setFixedWidth(60);
    // textEdited comes from the user's typing and not from the setText in Redraw, so a redraw does
    // not return as a change. No redraw follows a keystroke, which leaves half-typed text alone.
    connect(txtcssj_, &QLineEdit::textEdited, this,
            [this](const QString& text) { panel_.Txtcssj_Change(text.toStdString()); });
    auto* save = new QPushButton(QStringLiteral("保存系统设置"), this);
    save->setObjectName(QStringLiteral("SmartNetXpButton1"));
    // The save acts on the mouse-button press.
    connect(save, &QPushButton::pressed, this,
            [this] { Forward([this] { panel_.SmartNetXpButton1_MouseDown(); }); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(checkclip_, 0, 0, Qt::AlignLeft);
    grid->addWidget(checkupdate_, 0, 1, Qt::AlignLeft);
    grid->addWidget(chkjp_, 0, 2, Qt::AlignLeft);
    grid->addWidget(check2_, 1, 0, Qt::AlignLeft);
    grid->addWidget(check1_, 1, 1, Qt::AlignLeft);
    auto* limit = new QHBoxLayout;
    limit->addWidget(new QLabel(QStringLiteral("测试时间(分钟)"), this));
    limit->addWidget(txtcssj_);
    limit->addStretch(1);
    grid->addLayout(limit, 1, 2);
    // Spans both option rows in column 3; the empty column 4 takes the spare width.
    grid->addWidget(save, 0, 3, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setColumnStretch(4, 1);
    Redraw();
}

QCheckBox* SettingsPanelView::Box(const char* name, const char* caption,
                                  void (shell::SettingsPanel::*click)(bool)) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), this);
    box->setObjectName(QString::fromUtf8(name));
    // clicked, unlike toggled, is not emitted by setChecked, so Redraw can set the boxes without
    // running their handlers again.
    connect(box, &QCheckBox::clicked, this,
            [this, click](bool on) { Forward([this, click, on] { (panel_.*click)(on); }); });
    return box;
}

void SettingsPanelView::Forward(const std::function<void()>& handler) {
    handler();
    Redraw();
    if (changed_) changed_();
}

void SettingsPanelView::Redraw() {
    checkclip_->setChecked(panel_.state().Checkclip);
    check2_->setChecked(panel_.Check2());
    check1_->setChecked(panel_.Check1());
    check4_->setChecked(panel_.state().Check4);
    checkupdate_->setChecked(panel_.state().Checkupdate);
    chkjp_->setChecked(panel_.chkjp());
    const QString limit = QString::fromStdString(panel_.Txtcssj());
    // setText moves the cursor to the end and clears the undo history, so it is skipped when the
    // text already matches.
    if (txtcssj_->text() != limit) txtcssj_->setText(limit);
}

void SettingsPanelView::showEvent(QShowEvent* event) {
    QGroupBox::showEvent(event);
    // The keypad option changes elsewhere too (the study windows switch it).
    Redraw();
}

}  // namespace tavlen::app

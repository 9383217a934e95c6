/*
 * Lets the user give a question a star rating and mark it as essential or ordinary. dqbs has frm_
 * load the values and ticks the matching radio buttons; later ticks go straight to frm_. Only the
 * confirm button calls cmd_Click, so closing the dialog another way skips that step.
 */
#include "app/records/rating_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavlen::app {

FrmxjrdDialog::FrmxjrdDialog(papers::PapersContext& ctx, QWidget* parent)
    : QDialog(parent), frm_(ctx) {
    setObjectName(QStringLiteral("frmxjrd"));
    setWindowTitle(QStringLiteral("星级/精华试题认定      "));
    setModal(true);
    auto* starFrame = new QGroupBox(QStringLiteral("星级认定"), this);
    auto* starRow = new QHBoxLayout(starFrame);
    // Button k shows k stars and reports k, while stars_ counts from 0: the three-star button is
    // xj3 and sits in stars_[2].
    for (int k = 1; k <= shell::kStarButtons; ++k) {
        auto* b = new QRadioButton(QString(k, QChar(0x2606)), starFrame);
        b->setObjectName(QStringLiteral("xj%1").arg(k));
        connect(b, &QRadioButton::toggled, this, [this, k](bool on) {
            // A change of choice emits toggled twice, once for the button going off and once for
            // the one going on; only the latter is a choice.
            if (on) frm_.xj_Click(k);
        });
        starRow->addWidget(b);
        stars_[k - 1] = b;
    }
    // Radio buttons exclude each other among siblings, so a parent of their own keeps these two
    // independent of the stars.
    auto* essentialFrame = new QGroupBox(QStringLiteral("精华试题"), this);
    auto* essentialRow = new QHBoxLayout(essentialFrame);
    essential_ = new QRadioButton(QStringLiteral("精华试题"), essentialFrame);
    essential_->setObjectName(QStringLiteral("XPRadioButton1"));
    normal_ = new QRadioButton(QStringLiteral("普通试题"), essentialFrame);
    normal_->setObjectName(QStringLiteral("XPRadioButton2"));
    connect(essential_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) frm_.Essential_Click(true);
    });
    connect(normal_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) frm_.Essential_Click(false);
    });
    essentialRow->addWidget(essential_);
    essentialRow->addWidget(normal_);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("cmd"));
    connect(ok, &QPushButton::clicked, this, [this] {
        frm_.cmd_Click();
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(starFrame);
    layout->addWidget(essentialFrame);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void FrmxjrdDialog::dqbs(int n) {
    frm_.dqbs(n);
    Redraw();
}

void FrmxjrdDialog::Redraw() {
    // Ticking here reaches the controller like a click; its guards ignore these ticks.
    const auto& s = frm_.state();
    // A rating outside the range ticks no star, and an essential value other than 0 or 1 ticks
    // neither button below.
    if (s.star >= 1 && s.star <= shell::kStarButtons) stars_[s.star - 1]->setChecked(true);
    if (s.essential == 1) essential_->setChecked(true);
    if (s.essential == 0) normal_->setChecked(true);
}

}  // namespace tavlen::app

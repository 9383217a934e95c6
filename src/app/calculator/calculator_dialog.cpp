/*
 * Builds a button for each entry of the calculator's key table and shows the calculator's two
 * texts in labels. A click hands its key to calc_, then Redraw copies the new state back, so the
 * labels hold nothing that calc_ does not. The constructor creates the labels before it loads the
 * calculator, because the first Redraw writes to them.
 */
#include "app/calculator/calculator_dialog.h"

#include <QClipboard>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavlen::app {

void QtClipboard::Clear() {
    if (QClipboard* c = QGuiApplication::clipboard()) c->clear();
}

Frmjsq::Frmjsq(shell::CalculatorClipboard& clipboard, papers::RandomSource& random, QWidget* parent)
    : QDialog(parent), calc_(clipboard, random) {
    setObjectName("frmjsq");
    setWindowTitle(QString::fromUtf8("计算器　　　　　"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    label2_ = new QLabel(this);
    label2_->setObjectName("Label2");
    label2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label2_->setFrameShape(QFrame::Panel);
    label2_->setFrameShadow(QFrame::Sunken);
    QFont big = label2_->font();
    big.setPointSize(big.pointSize() + 6);
    label2_->setFont(big);
    layout->addWidget(label2_);
    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    label1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(label1_);
    auto* grid = new QGridLayout;
    constexpr int kColumns = 6;
    int n = 0;
    for (const shell::CalculatorKey& key : shell::CalculatorKeys()) {
        auto* button = new QPushButton(QString::fromUtf8(key.caption), this);
        button->setObjectName(QString::fromStdString(shell::CalculatorKeyName(key)));
        // Push buttons in a dialog are auto-default, so Enter could click one of them without
        // this.
        button->setAutoDefault(false);
        // The key is captured by value, so the handler does not depend on the loop's reference.
        connect(button, &QPushButton::clicked, this, [this, key] {
            calc_.Press(key);
            Redraw();
        });
        // Fills the grid row by row: with six columns, n = 8 lands in row 1, column 2.
        grid->addWidget(button, n / kColumns, n % kColumns);
        ++n;
    }
    layout->addLayout(grid);
    // A fixed dialog border: the dialog keeps the size its keys need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    calc_.Form_Load();
    Redraw();
}

void Frmjsq::Redraw() {
    const shell::CalculatorState& s = calc_.state();
    label2_->setText(QString::fromStdString(s.Label2));
    label1_->setText(QString::fromStdString(s.Label1));
    // The closed flag in the state ends the dialog, after both labels show their last texts.
    if (s.closed) accept();
}

}  // namespace tavlen::app

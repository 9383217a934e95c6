/*
 * Builds a small modal window around a controller and stores no choices of its own: events go to
 * frm_, and Redraw copies frm_.state() back into the widgets. Open, a change of subject and a
 * button click that leaves the window open each end in a redraw; ticking a category or the check
 * box does not. Redraw mutes the widgets it fills, so its own changes are not sent back as clicks.
 */
#include "app/choosers/redo_chooser_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavlen::app {

RedoChooserDialog::RedoChooserDialog(papers::PapersContext& ctx, papers::PaperPanel& panel,
                                     shell::PaperTreeController& tree, QWidget* parent)
    : QDialog(parent), frm_(ctx, panel, tree) {
    setObjectName(QStringLiteral("frmctcz"));
    setWindowTitle(QString::fromUtf8(shell::kRedoChooserCaption));
    setModal(true);
    combokm_ = new QListWidget(this);
    combokm_->setObjectName(QStringLiteral("Combokm"));
    listlb_ = new QListWidget(this);
    listlb_->setObjectName(QStringLiteral("Listlb"));
    check1_ = new QCheckBox(QStringLiteral("清除已做考生答案"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    command1_ = new QPushButton(QStringLiteral("打开错题试卷"), this);
    command1_->setObjectName(QStringLiteral("Command1"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("选择考试科目："), this));
    layout->addWidget(combokm_, 1);
    layout->addWidget(new QLabel(QStringLiteral("选择试卷类别："), this));
    layout->addWidget(listlb_, 2);
    layout->addWidget(check1_);
    layout->addWidget(command1_);
    setFixedSize(300, 400);

    connect(combokm_, &QListWidget::currentRowChanged, this, [this](int row) {
        frm_.Combokm_Click(row);
        Redraw();
    });
    // No redraw here: Redraw clears listlb_, which would delete the item whose change is still
    // being reported.
    connect(listlb_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        frm_.Listlb_ItemCheck(listlb_->row(item), item->checkState() == Qt::Checked);
    });
    connect(check1_, &QCheckBox::toggled, this, [this](bool on) { frm_.Check1_Click(on); });
    connect(command1_, &QPushButton::clicked, this, [this] {
        // True closes the dialog as accepted; false keeps it open and shows the state the
        // controller left.
        if (frm_.Command1_Click()) {
            accept();
            return;
        }
        Redraw();
    });
}

void RedoChooserDialog::Open(const std::string& mainSubject) {
    // The state has to be loaded before Redraw reads it; exec then blocks until the dialog closes.
    frm_.Form_Load(mainSubject);
    Redraw();
    exec();
}

void RedoChooserDialog::Redraw() {
    const shell::RedoChooserState& s = frm_.state();
    {
        // Clearing the list and setting its row move the current row; unblocked, that would call
        // Combokm_Click and enter Redraw again.
        const QSignalBlocker block(combokm_);
        combokm_->clear();
        for (const auto& subject : s.subjects) combokm_->addItem(QString::fromStdString(subject));
        combokm_->setCurrentRow(s.subject);
    }
    {
        const QSignalBlocker block(listlb_);
        listlb_->clear();
        for (const auto& c : s.categories) {
            // The item joins listlb_ as it is created, so setCheckState would emit itemChanged if
            // the blocker were not in place.
            auto* item = new QListWidgetItem(QString::fromStdString(c.text), listlb_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(c.ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
    {
        const QSignalBlocker block(check1_);
        check1_->setChecked(s.clearAnswers);
    }
    command1_->setEnabled(s.openEnabled);
}

}  // namespace tavlen::app

/*
 * Shows the practice states as a grid of buttons and passes the clicked index to frm_, whose
 * answer decides whether the dialog closes. Choose reloads frm_ before each showing and only then
 * reads the caption, so the title is set there and not in the constructor.
 */
#include "app/choosers/practice_state_chooser_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavlen::app {

PracticeStateChooserDialog::PracticeStateChooserDialog(papers::PaperPanel& panel,
                                                       const std::string& versionText,
                                                       QWidget* parent)
    : QDialog(parent), frm_(panel, versionText) {
    setObjectName(QStringLiteral("frmxfsj"));
    setModal(true);
    auto* frame = new QGroupBox(QString::fromUtf8(shell::kPracticeStateFrame), this);
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < shell::kPracticeStateButtonCount; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(shell::kPracticeStateButtons[i]), frame);
        button->setObjectName(QStringLiteral("cmdxf(%1)").arg(i));
        button->setMinimumSize(110, 36);
        // Three per row: i = 4 lands in row 1, column 1.
        grid->addWidget(button, i / 3, i % 3);
        connect(button, &QPushButton::clicked, this, [this, i] {
            // A false answer keeps the window open, so the user can press another button.
            if (frm_.cmdxf_Click(i)) accept();
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(new QLabel(QString::fromUtf8(shell::kPracticeStateHint), this));
    // The size is fixed after the frame and the hint are in the layout, so both fit.
    setFixedSize(sizeHint());
}

void PracticeStateChooserDialog::Choose() {
    frm_.Form_Load();
    setWindowTitle(QString::fromStdString(frm_.caption()));
    exec();
}

}  // namespace tavlen::app

/*
 * Lays out four framed buttons and passes the index of the clicked one to frm_, which decides
 * whether the dialog may close. The choice is not carried by the dialog's result code: Choose
 * reads it from the session that frm_ was also given.
 */
#include "app/choosers/mode_chooser_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavlen::app {

ModeChooserDialog::ModeChooserDialog(papers::TestSession& session, shell::UpdaterSwapParts swap,
                                     QWidget* parent)
    : QDialog(parent), session_(session), frm_(session, std::move(swap)) {
    setObjectName(QStringLiteral("frmselect"));
    setWindowTitle(QString::fromUtf8(shell::kModeChooserCaption));
    setModal(true);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto* frame = new QGroupBox(QString::fromUtf8(shell::kModeFrames[i]), this);
        auto* button = new QPushButton(QString::fromUtf8(shell::kModeButtons[i]), frame);
        button->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        button->setMinimumSize(140, 40);
        auto* inner = new QVBoxLayout(frame);
        inner->addWidget(button);
        // Two per row: i = 2 starts the second row at column 0.
        grid->addWidget(frame, i / 2, i % 2);
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (frm_.Command1_Click(i)) accept();
        });
    }
    auto* note = new QLabel(QString::fromUtf8(shell::kModeChooserNote), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    // Taken last, since the size hint must cover the frames and the note.
    setFixedSize(sizeHint());
}

papers::StudyMode ModeChooserDialog::Choose() {
    frm_.Form_Load();
    exec();
    // The result of exec is not looked at, so closing the window without a choice returns the mode
    // the session holds at that moment.
    return session_.studyMode;
}

}  // namespace tavlen::app

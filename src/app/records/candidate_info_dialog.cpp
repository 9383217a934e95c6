/*
 * Lays out the candidate's details as a form, filled once in the constructor from the state that
 * FrmksxxLoad returns, so later changes in the context show only in a newly built dialog.
 */
#include "app/records/candidate_info_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "shell/records/candidate_info_controller.h"

namespace tavlen::app {

FrmksxxDialog::FrmksxxDialog(const papers::PapersContext& ctx, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frmksxx"));
    setWindowTitle(QStringLiteral("考生基本信息        "));
    setModal(true);
    // The selector matches the object name set above, which keeps the white off the child widgets.
    setStyleSheet(QStringLiteral("QDialog#Frmksxx { background: white; }"));
    const shell::FrmksxxState state = shell::FrmksxxLoad(ctx);
    auto* form = new QFormLayout;
    // Caption and value are paired by index, so kCandidateLabels needs at least as many entries as
    // label2.
    for (std::size_t k = 0; k < state.label2.size(); ++k) {
        auto* value = new QLabel(QString::fromStdString(state.label2[k]), this);
        value->setObjectName(QStringLiteral("Label2(%1)").arg(k));
        form->addRow(QString::fromUtf8(shell::kCandidateLabels[k]), value);
    }
    auto* notes = new QPlainTextEdit(this);
    notes->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("考试须知："), this));
    layout->addWidget(notes, 1);
    resize(360, 320);
}

}  // namespace tavlen::app

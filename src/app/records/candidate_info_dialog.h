#pragma once
// Frmksxx: the candidate-information popup of the exam windows, shown modally on white.
#include <QDialog>

#include "papers/papers_context.h"

namespace tavlen::app {

class FrmksxxDialog : public QDialog {
    Q_OBJECT
  public:
    explicit FrmksxxDialog(const papers::PapersContext& ctx, QWidget* parent = nullptr);
};

}  // namespace tavlen::app

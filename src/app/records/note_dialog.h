#pragma once
// frmpz: the note dialog, shown modally, without a close box. The text box keeps what Frmpz
// keeps: at most 200 characters.
#include <QDialog>

#include "shell/records/note_controller.h"

class QLabel;
class QPlainTextEdit;

namespace tavlen::app {

class FrmpzDialog : public QDialog {
    Q_OBJECT
  public:
    explicit FrmpzDialog(papers::PapersContext& ctx, QWidget* parent = nullptr);

    // pztha(subject, id, n); the caller then shows the dialog modally.
    void pztha(const std::string& subject, const std::string& id, int n);

  private:
    void Typed();

    shell::Frmpz frm_;
    QLabel* label1_ = nullptr;
    QPlainTextEdit* txtpz_ = nullptr;
};

}  // namespace tavlen::app

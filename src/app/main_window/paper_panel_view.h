#pragma once
// Frame2 "试卷管理": the paper-management panel of the settings tab. Its controls edit the
// PaperPanel and its buttons run the composers and the delete commands; it redraws from the
// panel after each.
#include <QGroupBox>
#include <functional>

#include "common/codec/bank_text.h"
#include "papers/paper_panel.h"
#include "papers/papers_context.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tavlen::app {

class PaperPanelView : public QGroupBox {
    Q_OBJECT
  public:
    // A practice-state chooser (frmxfsj), shown modally; it writes the panel's practice state.
    using PracticeStateChooser = std::function<void(papers::PaperPanel&)>;

    // changed: redraws the rest of the main window (the paper tree) after a command;
    // frmxfsj: the chooser of "按做题情况生成分类试卷".
    PaperPanelView(papers::PapersContext& ctx, papers::PaperPanel& panel,
                   const common::BankTextCodec& codec, std::function<void()> changed,
                   PracticeStateChooser frmxfsj, QWidget* parent = nullptr);

    void Redraw();

  private:
    QPushButton* Button(const char* name, const char* caption, std::function<void()> handler);

    papers::PapersContext& ctx_;
    papers::PaperPanel& panel_;
    std::function<void()> changed_;
    PracticeStateChooser frmxfsj_;
    QComboBox *combokm_, *comboxctx_, *combozj_, *combstfl_, *combtqsj_;
    QListWidget* list1_;
    QCheckBox *checksj_, *checkxxsj_;
    QLineEdit* text2_;
    QLabel* ts3_;
    QProgressBar* pbargjz_;
};

}  // namespace tavlen::app

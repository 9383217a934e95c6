#pragma once
// The question feedback dialog: shows shell::frmMailFK's state, forwards the boxes and buttons.
#include <QDialog>
#include <memory>
#include <optional>

#include "shell/feedback/feedback_controller.h"

class QLineEdit;
class QPushButton;
class QWebEngineView;

namespace tavlen::app {

class WebPageBrowser;

class FrmMailFKView : public QDialog {
  public:
    FrmMailFKView(online::QuestionFeedback& sender, online::FeedbackTarget installation,
                  QWidget* parent = nullptr);
    ~FrmMailFKView() override;

    // frmMailFK.tm: the question n of the running paper.
    void ShowQuestion(const papers::TestSession& session, const pages::PageLook& look, int n,
                      const std::string& subject);

    shell::frmMailFK& controller() { return *controller_; }
    WebPageBrowser& answerPage() { return *browser_; }

  private:
    void Redraw();

    QWebEngineView* view_ = nullptr;
    std::unique_ptr<WebPageBrowser> browser_;
    std::optional<shell::frmMailFK> controller_;
    QLineEdit* flatEdit1_ = nullptr;
    QLineEdit* flatEdit2_ = nullptr;
    QLineEdit* flatEdit3_ = nullptr;
    QLineEdit* flatEdit5_ = nullptr;
};

}  // namespace tavlen::app

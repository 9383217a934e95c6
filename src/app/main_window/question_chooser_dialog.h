#pragma once
// frmbj2: the question chooser of the main window, shown modally. Its list page and the
// description are QuestionChooser's; the pages' commands reach it through its own page host.
#include <QDialog>
#include <memory>

#include "pages/host/classhtml.h"
#include "pages/host/ha_form_handler.h"
#include "pages/host/hyper_app.h"
#include "shell/choosers/question_chooser.h"

class QLabel;
class QWebEngineView;

namespace tavlen::app {

class WebPageBrowser;

class QuestionChooserDialog : public QDialog {
    Q_OBJECT
  public:
    QuestionChooserDialog(papers::PapersContext& ctx, pages::DisplaySettings& display,
                          const BankTextCodec& codec, QWidget* parent = nullptr);
    ~QuestionChooserDialog() override;

    // Loads the chooser and shows it modally; JumpToQuestion holds the choice afterwards.
    void Open();
    // The remaining time (Label2), written by the exam clock.
    void ShowRemaining(const QString& text);
    WebPageBrowser& list() { return *xtweb_; }

  protected:
    void done(int result) override;

  private:
    papers::PapersContext& ctx_;
    QWebEngineView* listView_ = nullptr;
    QWebEngineView* descriptionView_ = nullptr;
    QLabel* label2_ = nullptr;
    std::unique_ptr<WebPageBrowser> xtweb_, webBrowser1_;
    std::unique_ptr<shell::QuestionChooser> chooser_;
    pages::HyperApp host_;
    pages::Classhtml ct_;
    pages::HAFormHandler txta_{host_};
    bool hostBound_ = false;
};

}  // namespace tavlen::app

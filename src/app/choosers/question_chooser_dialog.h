#pragma once
// The question choosers, shown modally: frmbj2 of the main window and frmbj of the simulated
// exam (borderless). Their list page and the description are QuestionChooser's; the pages'
// commands reach it through the dialog's own page host.
#include <QDialog>
#include <QPixmap>
#include <memory>

#include "pages/host/classhtml.h"
#include "pages/host/ha_form_handler.h"
#include "pages/host/hyper_app.h"
#include "shell/choosers/question_chooser_controller.h"

class QLabel;
class QWebEngineView;

namespace tavlen::app {

class WebPageBrowser;

class QuestionChooserDialog : public QDialog {
    Q_OBJECT
  public:
    QuestionChooserDialog(papers::PapersContext& ctx, pages::DisplaySettings& display,
                          const common::BankTextCodec& codec, QWidget* parent = nullptr,
                          shell::ChooserKind kind = shell::ChooserKind::Question);
    ~QuestionChooserDialog() override;

    // Loads the chooser and shows it modally; JumpToQuestion holds the choice afterwards.
    void Open();
    // The remaining time (Label2), written by the exam clock.
    void ShowRemaining(const QString& text);
    WebPageBrowser& list() { return *xtweb_; }
    const pages::HyperApp& host() const { return host_; }

  protected:
    void done(int result) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    papers::PapersContext& ctx_;
    QWebEngineView* listView_ = nullptr;
    QWebEngineView* descriptionView_ = nullptr;
    QLabel* label2_ = nullptr;
    QPixmap background_;  // frmbj: stretched over the window
    std::unique_ptr<WebPageBrowser> xtweb_, webBrowser1_;
    std::unique_ptr<shell::QuestionChooser> chooser_;
    pages::HyperApp host_{ctx_.log};
    pages::Classhtml ct_;
    pages::HAFormHandler txta_{host_};
    bool hostBound_ = false;
};

}  // namespace tavlen::app

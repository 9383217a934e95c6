#pragma once
// frmdajs: the answer-explanation popup of the simulated exam, shown modally. Moving the mouse
// over "关闭隐藏" closes it.
#include <QDialog>
#include <memory>

#include "shell/records/answer_popup_controller.h"

namespace tavlen::app {

class WebPageBrowser;

class FrmdajsDialog : public QDialog {
    Q_OBJECT
  public:
    FrmdajsDialog(papers::PapersContext& ctx, const common::BankTextCodec& codec,
                  QWidget* parent = nullptr);
    ~FrmdajsDialog() override;

    // Form_Load: the page of the question on screen.
    void Load(const pages::PageLook& look, const std::string& pageScript);
    WebPageBrowser& page() { return *webBrowser1_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    shell::Frmdajs frm_;
    std::unique_ptr<WebPageBrowser> webBrowser1_;
    QWidget* close_ = nullptr;
};

}  // namespace tavlen::app

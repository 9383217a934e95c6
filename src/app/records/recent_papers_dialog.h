#pragma once
// frmzjsj: the recent-paper dialog, shown modally. The list page and the buttons are
// Frmzjsj's; the page's commands reach it through the dialog's own page host, and a record
// download shows its progress in the dialog.
#include <QDialog>
#include <memory>

#include "online/sync/sync_progress.h"
#include "pages/host/classhtml.h"
#include "pages/host/ha_form_handler.h"
#include "pages/host/hyper_app.h"
#include "shell/records/recent_papers_controller.h"

class QProgressBar;
class QPushButton;
class QWebEngineView;

namespace tavlen::app {

class WebPageBrowser;

class FrmzjsjDialog : public QDialog, public online::SyncProgress {
    Q_OBJECT
  public:
    FrmzjsjDialog(papers::PapersContext& ctx, papers::MainHandIn& handIn,
                  common::classSql& serverWorkSql, const std::string& subject,
                  QWidget* parent = nullptr);
    ~FrmzjsjDialog() override;

    // Loads the list and shows the dialog modally; a chosen paper is in the session afterwards.
    void Open();
    WebPageBrowser& list() { return *xtweb_; }
    const pages::HyperApp& host() const { return host_; }

    // ---- SyncProgress ----
    void Show(int max) override;
    void SetValue(int n) override;
    void Hide() override;

  private:
    void Redraw();

    std::unique_ptr<WebPageBrowser> xtweb_;
    std::unique_ptr<shell::Frmzjsj> frm_;
    QProgressBar* progress_ = nullptr;
    QPushButton* download_ = nullptr;
    pages::HyperApp host_;
    pages::Classhtml ct_;
    pages::HAFormHandler txta_{host_};
    bool hostBound_ = false;
};

}  // namespace tavlen::app

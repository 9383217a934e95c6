#pragma once
// Frmxxjd: the study-progress report ("Tavlen系统学习进度"), shown modally. The figures and the
// page are StudyProgressWindow's; the page's subject buttons reach it through the window's own
// page host ("ct").
#include <QDialog>
#include <QTimer>
#include <memory>

#include "pages/host/classhtml.h"
#include "pages/host/hyper_app.h"
#include "platform/log/log.h"
#include "platform/ui/prompt.h"
#include "shell/progress/study_progress_controller.h"

class QProgressBar;
class QWebEngineView;

namespace tavlen::app {

class WebPageBrowser;

inline constexpr const char* kStudyProgressFailedMessage = "学习进度统计失败，请稍后再试！";

struct StudyProgressParts {
    platform::db::Database& bank;
    common::BankMemo& bankMemo;
    platform::db::Database& work;
    std::string appPath;
    std::vector<std::string> subjects;  // the main window's subject list
    std::string subject;                // the one it shows
    platform::ui::Prompt& prompt;
    platform::log::Log& log;
};

class Frmxxjd : public QDialog {
    Q_OBJECT
  public:
    explicit Frmxxjd(StudyProgressParts parts, QWidget* parent = nullptr);
    ~Frmxxjd() override;

    // ct.kmjd(i): the report of subject i of the list.
    void kmjd(int i);
    const shell::StudyProgressWindow& report() const { return window_; }
    WebPageBrowser& brwjd() { return *brwjd_; }
    const pages::HyperApp& host() const { return host_; }

  private:
    void Timer1_Timer();
    void Report(const Status& status);
    void RedrawProgress();
    void Redraw();

    platform::ui::Prompt& prompt_;
    platform::log::Log& log_;
    shell::StudyProgressWindow window_;
    QWebEngineView* view_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    std::unique_ptr<WebPageBrowser> brwjd_;
    pages::HyperApp host_{log_};
    pages::Classhtml ct_;
    QTimer timer1_;
    std::string shownPage_;
};

}  // namespace tavlen::app

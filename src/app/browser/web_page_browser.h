#pragma once
// The PageBrowser of a QWebEngineView.
//
// Every navigation to a "happ:" address is refused inside acceptNavigationRequest and its
// address queued; the queue is handed to the navigation hook from the event loop, one command
// at a time and in order, a command finishing before the next begins (one click may send two).
// A command still queued when the page is replaced is dropped: it was aimed at a page that is
// gone (a click while a new page loads counts for the old one). Reads and writes run script in the
// page and wait for its answer in a local event loop, so they look synchronous to the caller; no
// command runs inside such a wait, so a read sees the page as it was before the read. A sent
// write does not wait: script runs in the page in the order it was sent, so a later read or
// write still sees it applied.
// Written pages are served through the page scheme, so their size is not limited.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/browser/page_browser.h"

class QWebEngineProfile;
class QWebEngineView;

namespace tavlen::app {

class PageServer;
class WebPageBrowser;

// The page of a hosted browser: refuses command navigations and passes them on.
class CommandPage : public QWebEnginePage {
    Q_OBJECT
  public:
    CommandPage(QWebEngineProfile* profile, WebPageBrowser& owner);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

  private:
    WebPageBrowser& owner_;
};

class WebPageBrowser : public QObject, public platform::browser::PageBrowser {
    Q_OBJECT
  public:
    // Shows its own page in the view. `profile` defaults to the default profile.
    explicit WebPageBrowser(QWebEngineView& view, QWebEngineProfile* profile = nullptr);
    ~WebPageBrowser() override;

    // The folder that relative addresses of written pages point into (default: the program
    // folder).
    void SetBaseFolder(const QString& folder) { baseFolder_ = folder; }
    // How long a read waits for the page's answer, and a write or navigation for the load.
    void SetTimeouts(int readMs, int loadMs) {
        readTimeoutMs_ = readMs;
        loadTimeoutMs_ = loadMs;
    }
    QWebEnginePage& page() { return *page_; }

    void WritePage(const std::string& html) override;
    void Navigate(const std::string& url) override;
    std::optional<std::string> ElementText(const std::string& id) override;
    std::optional<std::string> ElementHtml(const std::string& id) override;
    std::optional<std::string> ElementValue(const std::string& id) override;
    std::optional<bool> ElementChecked(const std::string& id) override;
    std::optional<std::string> FormFieldValue(int formIndex, const std::string& name) override;
    bool SetElementHtml(const std::string& id, const std::string& html) override;
    void SendElementHtml(const std::string& id, const std::string& html,
                         platform::browser::WriteDone done) override;
    bool SetElementText(const std::string& id, const std::string& text) override;
    bool SetElementValue(const std::string& id, const std::string& value) override;
    bool SetElementStyle(const std::string& id, const std::string& property,
                         const std::string& value) override;
    bool RunScript(const std::string& script) override;
    void SetNavigationHook(platform::browser::NavigationHook hook) override {
        hook_ = std::move(hook);
    }

    // Runs script in the page and waits for its value; nullopt on timeout.
    std::optional<QVariant> Evaluate(const QString& script);

  signals:
    // The queued page commands have run; their window redraws.
    void CommandsRun();

  private:
    friend class CommandPage;
    void QueueCommand(const QString& address);
    void DispatchQueued();
    // Counts a read or load in progress for its scope; queued commands go on when the last ends.
    class WaitScope;
    void LoadAndWait(const QUrl& url);
    void WaitUntilScriptSees(const QUrl& url);
    std::optional<std::string> ReadString(const QString& id, const QString& expression);
    bool WriteElement(const QString& id, const QString& statement);

    struct Queued {
        std::string address;
        quint64 generation;
    };
    QPointer<PageServer> server_;
    int slot_ = 0;
    CommandPage* page_ = nullptr;  // owned through the QObject tree
    QString baseFolder_;
    int readTimeoutMs_ = 5000;
    int loadTimeoutMs_ = 15000;
    quint64 generation_ = 0;       // counts the loads started
    quint64 shownGeneration_ = 0;  // the load whose page is shown
    QTimer dispatchTimer_;
    std::deque<Queued> queue_;
    bool dispatching_ = false;
    int waits_ = 0;  // reads and loads in progress: commands wait until they end
    platform::browser::NavigationHook hook_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavlen::app

#include "app/browser/web_page_browser.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <exception>
#include <iostream>

#include "app/browser/command_url.h"
#include "app/browser/page_schemes.h"
#include "app/browser/page_server.h"

namespace tavlen::app {
namespace {

// Waits leave the user's input for later.
constexpr QEventLoop::ProcessEventsFlags kWaitFlags = QEventLoop::ExcludeUserInputEvents;

// A JavaScript string literal holding the text.
QString JsString(const QString& text) {
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
            case '"':
                out += QStringLiteral("\\\"");
                break;
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            case '<':
                out += QStringLiteral("\\x3c");
                break;
            default:
                if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029) {
                    out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                } else {
                    out += c;
                }
        }
    }
    return out + QLatin1Char('"');
}

QString JsString(const std::string& text) {
    return JsString(QString::fromStdString(text));
}

// Finds the element by id, else the first element of that name (pages name text areas only).
QString WithElement(const QString& id, const QString& body) {
    return QStringLiteral(
               "(function(){var e=document.getElementById(%1)||"
               "document.getElementsByName(%1)[0];if(!e)return null;%2})()")
        .arg(id, body);
}

bool IsTerminal(QWebEngineLoadingInfo::LoadStatus status) {
    return status == QWebEngineLoadingInfo::LoadSucceededStatus ||
           status == QWebEngineLoadingInfo::LoadFailedStatus ||
           status == QWebEngineLoadingInfo::LoadStoppedStatus;
}

}  // namespace

class WebPageBrowser::WaitScope {
  public:
    explicit WaitScope(WebPageBrowser& owner) : owner_(owner), alive_(owner.alive_) {
        ++owner_.waits_;
    }
    ~WaitScope() {
        if (!*alive_) return;
        if (--owner_.waits_ == 0 && !owner_.queue_.empty()) owner_.dispatchTimer_.start();
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

  private:
    WebPageBrowser& owner_;
    std::shared_ptr<bool> alive_;
};

CommandPage::CommandPage(QWebEngineProfile* profile, WebPageBrowser& owner)
    : QWebEnginePage(profile, &owner), owner_(owner) {}

bool CommandPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    const QString address = NavigationAddress(url);
    // A server page stays a server page: neither its script, its links, its frames, its history
    // nor a server's redirect lead into the program's own schemes. The program's own loads are
    // typed ones.
    const bool fromServer = type == NavigationTypeRedirect ||
                            (type != NavigationTypeTyped && IsServerPage(this->url()));
    if (fromServer && IsProgramAddress(address)) return false;
    if (address.startsWith(QLatin1String(kCommandScheme) + QLatin1Char(':'), Qt::CaseInsensitive)) {
        // Only pages the program wrote or opened from disk may send commands; a page from
        // elsewhere (a followed link, a server page) is refused and its command dropped.
        // Never run the command here: the page's script is suspended until this returns.
        if (MaySendCommands(this->url())) owner_.QueueCommand(address);
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

WebPageBrowser::WebPageBrowser(QWebEngineView& view, QWebEngineProfile* profile)
    : QObject(&view), baseFolder_(QCoreApplication::applicationDirPath()) {
    QWebEngineProfile& chosen = profile ? *profile : *QWebEngineProfile::defaultProfile();
    server_ = &PageServer::ForProfile(chosen);
    slot_ = server_->Register();
    page_ = new CommandPage(&chosen, *this);
    // A zero timer, not a posted event: a command that waits for the page inside the delivery
    // of posted events can starve the browser engine's own work, which arrives the same way.
    dispatchTimer_.setSingleShot(true);
    dispatchTimer_.setInterval(0);
    connect(&dispatchTimer_, &QTimer::timeout, this, &WebPageBrowser::DispatchQueued);
    view.setPage(page_);
}

WebPageBrowser::~WebPageBrowser() {
    *alive_ = false;
    if (server_) server_->Unregister(slot_);
}

void WebPageBrowser::QueueCommand(const QString& address) {
    queue_.push_back({address.toStdString(), shownGeneration_});
    dispatchTimer_.start();
}

void WebPageBrowser::DispatchQueued() {
    // A command that waits in an event loop sees later commands queue up behind it; the loop
    // that runs it goes on with them when it is done.
    if (dispatching_ || waits_ > 0) return;
    dispatching_ = true;
    const std::shared_ptr<bool> alive = alive_;
    while (!queue_.empty()) {
        Queued next = std::move(queue_.front());
        queue_.pop_front();
        if (next.generation != shownGeneration_ || !hook_) continue;
        platform::browser::NavigationHook hook = hook_;
        try {
            hook(next.address);
        } catch (const std::exception& e) {
            std::cerr << "page command " << next.address << " failed: " << e.what() << '\n';
        } catch (...) {
            std::cerr << "page command " << next.address << " failed\n";
        }
        if (!*alive) return;  // the command closed the window that held this browser
    }
    dispatching_ = false;
    emit CommandsRun();
}

void WebPageBrowser::LoadAndWait(const QUrl& url) {
    WaitScope wait(*this);
    const quint64 generation = ++generation_;
    // A page command refused while the load starts can abort it; the load is then made again.
    for (int attempt = 0; attempt < 3 && generation_ == generation; ++attempt) {
        auto status = std::make_shared<std::optional<QWebEngineLoadingInfo::LoadStatus>>();
        QEventLoop loop;
        auto connection = connect(page_, &QWebEnginePage::loadingChanged, &loop,
                                  [&, status](const QWebEngineLoadingInfo& info) {
                                      // A load aborted by a refused command reports its stop with
                                      // no URL.
                                      const bool ours =
                                          info.url() == url || info.url().toString().isEmpty();
                                      if (ours && IsTerminal(info.status())) {
                                          *status = info.status();
                                          loop.quit();
                                      } else if (generation_ != generation) {
                                          loop.quit();  // replaced by a later page
                                      }
                                  });
        QTimer::singleShot(loadTimeoutMs_, &loop, &QEventLoop::quit);
        page_->load(url);
        if (!status->has_value()) loop.exec(kWaitFlags);
        disconnect(connection);
        if (*status == QWebEngineLoadingInfo::LoadSucceededStatus) {
            shownGeneration_ = generation;
            if (attempt > 0) WaitUntilScriptSees(url);
            return;
        }
        if (!status->has_value()) return;  // timed out or replaced
    }
}

void WebPageBrowser::WaitUntilScriptSees(const QUrl& url) {
    // Right after a load that followed an aborted one, script may still reach the document
    // before it for a moment.
    const QString expected = url.toString(QUrl::FullyEncoded);
    for (int i = 0; i < 50; ++i) {
        auto href = Evaluate(QStringLiteral("location.href"));
        if (!href || href->toString() == expected) return;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec(kWaitFlags);
    }
}

void WebPageBrowser::WritePage(const std::string& html) {
    if (!server_) return;
    LoadAndWait(server_->Publish(slot_, baseFolder_, QByteArray::fromStdString(html)));
}

void WebPageBrowser::Navigate(const std::string& url) {
    const QString text = QString::fromStdString(url);
    LoadAndWait(text.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(text) : QUrl(text));
}

std::optional<QVariant> WebPageBrowser::Evaluate(const QString& script) {
    struct State {
        bool done = false;
        QVariant result;
        QEventLoop* loop = nullptr;
    };
    WaitScope wait(*this);
    auto state = std::make_shared<State>();
    QEventLoop loop;
    state->loop = &loop;
    page_->runJavaScript(script, QWebEngineScript::MainWorld, [state](const QVariant& v) {
        state->done = true;
        state->result = v;
        if (state->loop) state->loop->quit();
    });
    if (!state->done) {
        QTimer::singleShot(readTimeoutMs_, &loop, &QEventLoop::quit);
        loop.exec(kWaitFlags);
    }
    state->loop = nullptr;
    if (!state->done) return std::nullopt;
    return state->result;
}

std::optional<std::string> WebPageBrowser::ReadString(const QString& id,
                                                      const QString& expression) {
    auto v = Evaluate(WithElement(id, QStringLiteral("return String(%1);").arg(expression)));
    if (!v || !v->isValid() || v->isNull()) return std::nullopt;
    return v->toString().toStdString();
}

std::optional<std::string> WebPageBrowser::ElementText(const std::string& id) {
    return ReadString(JsString(id), QStringLiteral("e.innerText"));
}

std::optional<std::string> WebPageBrowser::ElementHtml(const std::string& id) {
    return ReadString(JsString(id), QStringLiteral("e.innerHTML"));
}

std::optional<std::string> WebPageBrowser::ElementValue(const std::string& id) {
    return ReadString(
        JsString(id),
        QStringLiteral("typeof e.value==='string'?e.value:(e.getAttribute('value')||'')"));
}

std::optional<bool> WebPageBrowser::ElementChecked(const std::string& id) {
    auto v = Evaluate(WithElement(JsString(id), QStringLiteral("return !!e.checked;")));
    if (!v || !v->isValid() || v->isNull()) return std::nullopt;
    return v->toBool();
}

std::optional<std::string> WebPageBrowser::FormFieldValue(int formIndex, const std::string& name) {
    auto v = Evaluate(QStringLiteral("(function(){var f=document.forms[%1];if(!f)return null;"
                                     "for(var i=0;i<f.elements.length;i++){var c=f.elements[i];"
                                     "if(c.name===%2)return typeof c.value==='string'?c.value:'';}"
                                     "return null;})()")
                          .arg(formIndex)
                          .arg(JsString(name)));
    if (!v || !v->isValid() || v->isNull()) return std::nullopt;
    return v->toString().toStdString();
}

bool WebPageBrowser::WriteElement(const QString& id, const QString& statement) {
    auto v = Evaluate(WithElement(id, statement + QStringLiteral(";return true;")));
    return v && v->toBool();
}

bool WebPageBrowser::SetElementHtml(const std::string& id, const std::string& html) {
    return WriteElement(JsString(id), QStringLiteral("e.innerHTML=") + JsString(html));
}

void WebPageBrowser::SendElementHtml(const std::string& id, const std::string& html,
                                     platform::browser::WriteDone done) {
    const QString script =
        WithElement(JsString(id), QStringLiteral("e.innerHTML=") + JsString(html) +
                                      QStringLiteral(";return true;"));
    const quint64 loads = generation_;
    page_->runJavaScript(script, QWebEngineScript::MainWorld,
                         [this, alive = alive_, loads, done = std::move(done)](const QVariant& v) {
                             // A load since the send replaced the page the write was aimed at.
                             if (!*alive || !done || generation_ != loads) return;
                             done(v.toBool());
                         });
}

bool WebPageBrowser::SetElementText(const std::string& id, const std::string& text) {
    return WriteElement(JsString(id), QStringLiteral("e.innerText=") + JsString(text));
}

bool WebPageBrowser::SetElementValue(const std::string& id, const std::string& value) {
    return WriteElement(JsString(id), QStringLiteral("e.value=") + JsString(value));
}

bool WebPageBrowser::SetElementStyle(const std::string& id, const std::string& property,
                                     const std::string& value) {
    return WriteElement(
        JsString(id),
        QStringLiteral("e.style.setProperty(%1,%2)").arg(JsString(property), JsString(value)));
}

bool WebPageBrowser::RunScript(const std::string& script) {
    // Indirect eval: the statement runs in the page's global scope.
    auto v = Evaluate(QStringLiteral("(function(){try{(0,eval)(%1);return true;}"
                                     "catch(x){return false;}})()")
                          .arg(JsString(script)));
    return v && v->toBool();
}

}  // namespace tavlen::app

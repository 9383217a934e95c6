#pragma once
// Serves the pages written into hosted browsers, and the local files those pages show, through
// the page scheme; refuses every load of the command scheme. One server per browser profile.
// Besides the page itself only pictures, styles, scripts and pages inside the page's folder (the
// program folder) are served, once links and ".." are resolved, up to a size cap; the engine
// reads them off the window thread. Nothing else on the disk is reachable from a page.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

namespace tavlen::app {

class PageServer : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
  public:
    // The largest file a page may load.
    static constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;

    // The profile's server, installed on first use (the profile owns it).
    static PageServer& ForProfile(QWebEngineProfile& profile);

    // A slot for one browser's pages.
    int Register();
    void Unregister(int slot);
    // Keeps the page for the slot (replacing the previous one) and gives its address, which
    // lies in `folder` so that relative picture paths resolve there; the page may load the
    // files inside `folder` and nothing else.
    QUrl Publish(int slot, const QString& folder, const QByteArray& html);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

  private:
    explicit PageServer(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}

    struct Page {
        QString path;
        QByteArray html;
        QString root;  // the folder's resolved path with a trailing "/", "" when it is missing
    };
    // The resolved path of a file the page may load, or "" when it may not.
    static QString Servable(const Page& page, const QString& path);
    QMap<int, Page> pages_;
    int nextSlot_ = 1;
    quint64 nextPage_ = 1;
};

}  // namespace tavlen::app

#pragma once
// Serves the pages written into hosted browsers, and the local files those pages show, through
// the page scheme; refuses every load of the command scheme. One server per browser profile.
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
    // The profile's server, installed on first use (the profile owns it).
    static PageServer& ForProfile(QWebEngineProfile& profile);

    // A slot for one browser's pages.
    int Register();
    void Unregister(int slot);
    // Keeps the page for the slot (replacing the previous one) and gives its address, which
    // lies in `folder` so that relative picture paths resolve there.
    QUrl Publish(int slot, const QString& folder, const QByteArray& html);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

  private:
    explicit PageServer(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}

    struct Page {
        QString path;
        QByteArray html;
    };
    QMap<int, Page> pages_;
    int nextSlot_ = 1;
    quint64 nextPage_ = 1;
};

}  // namespace tavlen::app

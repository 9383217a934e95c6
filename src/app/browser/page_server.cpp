#include "app/browser/page_server.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>

#include "app/browser/page_schemes.h"

namespace tavlen::app {
namespace {

// Fails every request: command addresses are never loaded.
class RefusingHandler : public QWebEngineUrlSchemeHandler {
  public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
    }
};

}  // namespace

PageServer& PageServer::ForProfile(QWebEngineProfile& profile) {
    if (auto* existing = qobject_cast<PageServer*>(
            const_cast<QWebEngineUrlSchemeHandler*>(profile.urlSchemeHandler(kPageScheme)))) {
        return *existing;
    }
    auto* server = new PageServer(&profile);
    profile.installUrlSchemeHandler(kPageScheme, server);
    // Without a handler the browser drops command navigations before the page sees them.
    if (!profile.urlSchemeHandler(kCommandScheme)) {
        profile.installUrlSchemeHandler(kCommandScheme, new RefusingHandler(&profile));
    }
    return *server;
}

int PageServer::Register() {
    int slot = nextSlot_++;
    pages_.insert(slot, {});
    return slot;
}

void PageServer::Unregister(int slot) {
    pages_.remove(slot);
}

QUrl PageServer::Publish(int slot, const QString& folder, const QByteArray& html) {
    QString dir = QDir::cleanPath(QDir(folder).absolutePath());
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    QString root = QFileInfo(dir).canonicalFilePath();
    if (!root.isEmpty() && !root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    Page page{dir + QStringLiteral(".page-%1.html").arg(nextPage_++), html, root};
    QUrl url;
    url.setScheme(kPageScheme);
    url.setHost(QStringLiteral("b%1").arg(slot));
    url.setPath(page.path);
    pages_.insert(slot, page);
    return url;
}

void PageServer::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    const QString host = url.host();
    bool numbered = false;
    const int slot = host.startsWith(QLatin1Char('b')) ? host.mid(1).toInt(&numbered) : 0;
    auto page = pages_.constFind(slot);
    if (!numbered || page == pages_.constEnd()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QString path = url.path(QUrl::FullyDecoded);
    if (path == page->path) {
        auto* buffer = new QBuffer(job);
        buffer->setData(page->html);
        buffer->open(QIODevice::ReadOnly);
        job->reply("text/html;charset=utf-8", buffer);
        return;
    }
    // A picture or style sheet of the page: a file inside the page's folder.
    const QString file = Servable(*page, path);
    if (file.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    auto* device = new QFile(file, job);
    if (!device->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The engine reads the device on its own thread, as the page needs it.
    job->reply(QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name().toUtf8(),
               device);
}

QString PageServer::Servable(const Page& page, const QString& path) {
    if (page.root.isEmpty() || !QDir::isAbsolutePath(path)) return {};
    // Links and ".." resolved: the file itself must lie inside the folder.
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    if (resolved.isEmpty() || !resolved.startsWith(page.root)) return {};
    const QFileInfo target(resolved);
    if (!target.isFile() || target.size() > kMaxFileBytes) return {};
    // Only the kinds of file a page shows: not the settings or databases beside them.
    static const QStringList kServed = {
        QStringLiteral("gif"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("bmp"), QStringLiteral("ico"), QStringLiteral("webp"), QStringLiteral("css"),
        QStringLiteral("js"),  QStringLiteral("htm"), QStringLiteral("html")};
    if (!kServed.contains(target.suffix(), Qt::CaseInsensitive)) return {};
    return resolved;
}

}  // namespace tavlen::app

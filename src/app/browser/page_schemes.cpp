#include "app/browser/page_schemes.h"

#include <QWebEngineUrlScheme>

namespace tavlen::app {

void RegisterPageSchemes() {
    // Path syntax: the browser keeps "happ://ct.getb(1)" as the page wrote it.
    QWebEngineUrlScheme command(kCommandScheme);
    command.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    command.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(command);

    // tavlen-page://<browser>/<folder>/<page>: relative and absolute picture paths of a page
    // resolve to files, which the page server reads.
    QWebEngineUrlScheme page(kPageScheme);
    page.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    page.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(page);
}

}  // namespace tavlen::app

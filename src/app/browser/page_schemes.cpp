#include "app/browser/page_schemes.h"

#include <QWebEngineUrlScheme>

namespace tavlen::app {

void RegisterPageSchemes() {
    // Path syntax: the browser keeps "happ://ct.getb(1)" as the page wrote it.
    QWebEngineUrlScheme command(kCommandScheme);
    command.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Not a local scheme either, so that written pages may navigate to it.
    command.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(command);

    // tavlen-page://<browser>/<folder>/<page>: relative and absolute picture paths of a page
    // resolve to files, which the page server reads (those inside the program folder only).
    // The scheme is not a local one: its pages cannot reach file: addresses.
    QWebEngineUrlScheme page(kPageScheme);
    page.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    page.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(page);
}

}  // namespace tavlen::app

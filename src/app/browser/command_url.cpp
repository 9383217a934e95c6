/*
 * Recovers the address text of a navigation and sorts addresses by scheme. A refused URL has no
 * scheme left to ask for, so IsProgramAddress works on the recovered text, while the two page
 * checks take a parsed QUrl.
 */
#include "app/browser/command_url.h"

#include "app/browser/page_schemes.h"

namespace tavlen::app {

QString NavigationAddress(const QUrl& url) {
    if (url.isValid()) return url.toString(QUrl::FullyEncoded);
    // "...; source was \"happ://ct.getb(1)\"; scheme = ..." The browser escapes every quote of
    // an address, so the first quote after the opening one ends it.
    static const QString kMarker = QStringLiteral("source was \"");
    const QString error = url.errorString();
    const qsizetype begin = error.indexOf(kMarker);
    // Without the marker or a closing quote the result is a null string, which IsProgramAddress
    // matches to no scheme.
    if (begin < 0) return {};
    const qsizetype start = begin + kMarker.size();
    const qsizetype end = error.indexOf(QLatin1Char('"'), start);
    if (end < 0) return {};
    return error.mid(start, end - start);
}

bool MaySendCommands(const QUrl& page) {
    const QString scheme = page.scheme().toLower();
    return scheme == QLatin1String(kPageScheme) || scheme == QLatin1String("file");
}

bool IsServerPage(const QUrl& page) {
    const QString scheme = page.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool IsProgramAddress(const QString& address) {
    for (const char* scheme : {kCommandScheme, kPageScheme, "file"}) {
        // The colon ends the scheme name, so "happy:x" does not pass as "happ".
        if (address.startsWith(QLatin1String(scheme) + QLatin1Char(':'), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

}  // namespace tavlen::app

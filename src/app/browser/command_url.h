#pragma once
// The address of a navigation as the page wrote it. QUrl refuses "happ://ct.getb(1)" (brackets
// where it expects a host name) and then yields an empty URL; its error text still holds the
// address it was given, which is taken from there.
#include <QString>
#include <QUrl>

namespace tavlen::app {

QString NavigationAddress(const QUrl& url);

// True for a page that may send commands: one the program wrote (the page scheme) or opened
// from disk. A page from anywhere else never reaches the command objects.
bool MaySendCommands(const QUrl& page);

}  // namespace tavlen::app

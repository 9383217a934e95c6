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

// True for a page the server sent (http or https). Such a page never leads its view into the
// program's own schemes (commands, written pages, files on disk), which may send commands.
bool IsServerPage(const QUrl& page);
// True for an address in one of the program's own schemes: "happ:", the page scheme, "file:".
bool IsProgramAddress(const QString& address);

}  // namespace tavlen::app

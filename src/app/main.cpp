// The program: the page schemes and the browser engine's switches before the application
// object, then the composition root, which shows the login window.
#include <QApplication>
#include <QByteArray>
#include <QMessageBox>

#include "app/browser/page_schemes.h"
#include "app/root/app_root.h"
#include "common/util/app_path.h"

int main(int argc, char** argv) {
    tavlen::app::RegisterPageSchemes();
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-ipc-flooding-protection")) {
        // Pages send their commands as rapid navigations; none may be throttled away.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                (flags + " --disable-ipc-flooding-protection").trimmed());
    }
    QApplication app(argc, argv);
    // The login window is hidden, not closed, once the main window is shown.
    QApplication::setQuitOnLastWindowClosed(false);

    auto root = tavlen::app::AppRoot::Create({tavlen::modpublic::GetAppPath()});
    if (!root) {
        QMessageBox::critical(nullptr, QStringLiteral("Tavlen"),
                              QString::fromStdString(root.error()));
        return 1;
    }
    (*root)->Start();
    if ((*root)->appControl().Ending()) return 0;
    return QApplication::exec();
}

// The program: the page schemes and the browser engine's switches before the application
// object, then the composition root (AppRoot), which shows the login window.
#include <QApplication>
#include <memory>

#include "app/browser/engine_switches.h"
#include "app/browser/page_schemes.h"
#include "app/root/app_root.h"
#include "app/ui/qt_prompt.h"
#include "common/util/app_path.h"

int main(int argc, char** argv) {
    tavlen::app::RegisterPageSchemes();
    tavlen::app::AddEngineSwitches();
    QApplication application(argc, argv);
    // The login window is hidden, not closed, while the main window is up; the program ends
    // through its own exits.
    QApplication::setQuitOnLastWindowClosed(false);

    tavlen::app::QtPrompt prompt;
    const std::unique_ptr<tavlen::app::AppRoot> root =
        tavlen::app::AppRoot::Open(tavlen::common::GetAppPath(), prompt);
    if (!root) return 1;
    root->Start();
    if (root->appControl().Ending()) return 0;
    return QApplication::exec();
}

#include <QPushButton>

#include "app/main_window/frm_main_view.h"
#include "app/screenshots/shooter.h"

namespace tavlen::screenshots {

void MainWindowShots(Shooter& s) {
    app::MainWindowAssembly* main = s.root().mainWindow();
    if (main == nullptr) return s.Fail("no main window");
    s.Settle(500);  // the start page paints
    s.Save(main->view(), "main_start");

    // The settings tab: bank overview, questions per kind and points per kind.
    auto* settings = main->view().findChild<QPushButton*>(QStringLiteral("tabcmd(2)"));
    if (settings == nullptr) return s.Fail("no settings tab");
    settings->click();
    s.Settle(1500);  // the three pages paint
    s.Save(main->view(), "main_settings");
}

}  // namespace tavlen::screenshots

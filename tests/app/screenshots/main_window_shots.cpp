#include "app/main_window/frm_main_view.h"
#include "app/screenshots/shooter.h"

namespace tavlen::screenshots {

void MainWindowShots(Shooter& s) {
    app::MainWindowAssembly* main = s.root().mainWindow();
    if (main == nullptr) return s.Fail("no main window");
    s.Settle(500);  // the start page paints
    s.Save(main->view(), "main_start");
}

}  // namespace tavlen::screenshots

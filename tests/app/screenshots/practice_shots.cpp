/*
 * Pictures a practice window on the bank's first chapter and then the right/wrong list of the same
 * paper in the main window. The order matters: the paper is chosen before the window opens, and
 * the list is shown only once that window is closed and the core has a hand-in whose Zwmx
 * succeeds.
 */
#include "app/main_window/main_window.h"
#include "app/screenshots/shooter.h"

namespace tavlen::screenshots {

void PracticeShots(Shooter& s) {
    app::MainWindowAssembly* main = s.root().mainWindow();
    if (main == nullptr) return s.Fail("no main window");
    if (!s.ChooseFirstChapterPaper()) return;
    app::PracticeWindow* practice =
        s.root().OpenPractice({.showMain = [main] { main->view().show(); },
                               .hideMain = [main] { main->view().hide(); },
                               .displayDialog = {},
                               .calculator = [] {}});
    if (practice == nullptr) return s.Fail("the practice window did not open");
    // An open window does not mean a loaded page, so the wait, 20 seconds by default, is for text
    // in one of its elements.
    if (!s.WaitUntil([&] { return practice->page().ElementText("txzt_z1_1").has_value(); }))
        return s.Fail("the practice page did not load");
    s.Settle(800);
    s.Save(*practice, "practice_page");
    practice->close();

    // The right/wrong list of that paper on the main window's tab.
    if (auto* handIn = s.root().core().handIn(); !handIn || !handIn->Zwmx())
        return s.Fail("the right/wrong table");
    main->view().show();
    main->frm().tabcmd_Click(4);
    main->ShowRightWrongList(papers::kAllTestedFilter, 1, papers::kRightWrongPageSize);
    main->view().Redraw();
    s.Settle(1200);
    s.Save(main->view(), "right_wrong_list");
}

}  // namespace tavlen::screenshots

/*
 * Shoots the skin chooser and then the study-progress report, both over the main window and both
 * shown without blocking, so the function itself waits, saves and closes. The report is computed
 * from the databases and needs a real condition to wait for, while the chooser only needs a short
 * pause.
 */
#include "app/browser/web_page_browser.h"
#include "app/main_window/main_window.h"
#include "app/progress/study_progress_window.h"
#include "app/screenshots/shooter.h"
#include "app/skin/skin_chooser_dialog.h"

namespace tavlen::screenshots {

void SkinAndProgressShots(Shooter& s) {
    app::MainWindowAssembly* main = s.root().mainWindow();
    if (main == nullptr) return s.Fail("no main window");
    papers::PapersContext& ctx = s.root().core().context();

    // The skin chooser as it opens, over the main window.
    std::unique_ptr<app::Frmhf> skins = s.root().NewSkinChooser(&main->view());
    skins->show();
    s.Settle(500);
    s.Save(*skins, "skin_chooser");
    skins->close();

    // The study-progress report of the subject the main window shows, once computed.
    app::Frmxxjd report(app::StudyProgressParts{ctx.bank(), ctx.dbs.bankMemo, ctx.work(),
                                                ctx.appPath, ctx.session.subjects,
                                                main->state().subjectText, ctx.prompt, ctx.log},
                        &main->view());
    report.show();
    // Two stages must be reached: the report's state holds the heading, and the browser shows it.
    // A script without an answer counts as not ready, and the wait goes on.
    if (!s.WaitUntil([&] {
            return report.report().state().page.find("做题总进度") != std::string::npos &&
                   report.brwjd()
                       .Evaluate(QStringLiteral("document.body.innerText"))
                       .value_or(QVariant())
                       .toString()
                       .contains(QString::fromUtf8("做题总进度"));
        }))
        return s.Fail("the study-progress report was not computed");
    s.Settle(800);
    s.Save(report, "study_progress");
    report.close();
}

}  // namespace tavlen::screenshots

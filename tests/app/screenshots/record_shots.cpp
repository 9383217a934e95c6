/*
 * Pictures the record dialogs, a progress popup and a panel of the settings tab. The dialogs are
 * modal, so ShootModal starts a timer first and does its work from inside the dialog's own event
 * loop; the popup is merely shown and can be handled in sequence.
 */
#include <QApplication>
#include <QDialog>
#include <QProgressBar>
#include <QTimer>

#include "app/calculator/calculator_dialog.h"
#include "app/main_window/main_window.h"
#include "app/main_window/main_window_assembly.h"
#include "app/records/progress_popup_dialog.h"
#include "app/screenshots/shooter.h"

namespace tavlen::screenshots {
namespace {

// Opens a modal dialog with `open`, shoots it as `name` once it shows and closes it.
void ShootModal(Shooter& s, const char* name, const std::function<void()>& open) {
    bool shot = false;
    QTimer poll;
    // The name serves twice: it is the object name the dialog must carry and the name of the
    // picture file.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Settle and Save process events, so the timer can fire again inside this handler; the
        // flag turns such nested calls away.
        if (shot || !dialog || dialog->objectName() != QString::fromUtf8(name)) return;
        shot = true;
        s.Settle(1200);
        s.Save(*dialog, QString::fromUtf8(name));
        // Closing the dialog ends its event loop, which is what lets open() return.
        dialog->reject();
    });
    // Started before open(), because nothing after that call runs until the dialog has closed.
    poll.start(100);
    open();
    poll.stop();
    if (!shot) s.Fail(std::string(name) + " did not show");
}

}  // namespace

void RecordShots(Shooter& s) {
    app::MainWindowAssembly* w = s.root().mainWindow();
    if (w == nullptr) return s.Fail("no main window");
    auto& session = s.root().core().session();
    auto& records = w->records();
    // The question on screen: the first of the running or last paper.
    if (session.questionId.empty()) session.questionId = session.QuestionId(1);

    ShootModal(s, "frmzjsj", [&] { records.OpenRecentPapers(); });
    ShootModal(s, "frmxjrd", [&] { records.OpenRating(1); });
    ShootModal(s, "frmpz", [&] { records.OpenNote(1); });
    ShootModal(s, "frmdajs", [&] { records.OpenAnswerExplanation(&w->view()); });
    ShootModal(s, "Frmksxx", [&] { records.OpenCandidateInfo(&w->view()); });
    ShootModal(s, "frmjsq", [&] { s.root().NewCalculator(&w->view())->exec(); });

    app::FrmtsxxPopup progress(&w->view());
    // A fixed 8 of 20 gives the same bar, 40 percent full, in each run.
    progress.progressBar().setRange(0, 20);
    progress.progressBar().setValue(8);
    progress.show();
    s.Settle(300);
    s.Save(progress, "frmtsxx");
    progress.hide();

    // The paper-management panel of the settings tab.
    w->view().show();
    w->frm().tabcmd_Click(2);
    w->WriteTabPage(shell::TabPage::Settings);
    w->view().Redraw();
    s.Settle(800);
    if (auto* panel = w->view().findChild<QWidget*>(QStringLiteral("Frame2")))
        s.Save(*panel, "settings_panel");
}

}  // namespace tavlen::screenshots

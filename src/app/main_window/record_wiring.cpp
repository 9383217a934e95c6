/*
 * Opens the record dialogs over whichever window is in front and serves the paper pages' commands.
 * Attach() fills the dialog slots and, if the core has a hand-in, binds the page commands to a
 * handler that calls back into this object; Detach() undoes both. Dialogs started through Run()
 * are remembered while open, so that CloseExamDialogs() can end them from outside.
 */
#include "app/main_window/record_wiring.h"

#include <QApplication>
#include <QTimer>

#include "app/records/answer_popup_dialog.h"
#include "app/records/candidate_info_dialog.h"
#include "app/records/note_dialog.h"
#include "app/records/rating_dialog.h"
#include "app/records/recent_papers_dialog.h"
#include "pages/paper_page_commands.h"
#include "shell/base/not_available.h"

namespace tavlen::app {

RecordWiring::~RecordWiring() = default;

void RecordWiring::Attach(shell::QuestionDialogSlots& dialogs) {
    dialogs.note = [this](int n) { OpenNote(n); };
    dialogs.rating = [this](int n) { OpenRating(n); };
    papers::MainHandIn* handIn = p_.core.handIn();
    // Without a hand-in only the two slots are set and commands_ stays empty, which Detach()
    // checks for.
    if (!handIn) return;
    commands_.emplace(p_.core.context(), *handIn, *this);
    pages::BindPaperCommands(p_.core.ct(), *commands_);
}

void RecordWiring::Detach(shell::QuestionDialogSlots& dialogs) {
    dialogs.note = {};
    dialogs.rating = {};
    if (!commands_) return;
    // The bindings refer to *commands_, so they are cleared before it is destroyed. The list must
    // cover the names that BindPaperCommands binds.
    for (const char* command : {"ctcza", "CtWzst", "czbsj", "zwmxdisp", "czsj", "zjsj"})
        pages::BindCommand(p_.core.ct(), command, {});
    commands_.reset();
}

// Picks the window to open over: the one given, else the active modal dialog, else the active
// window, else the main view. Putting the modal dialog first keeps a new dialog above the one that
// is blocking input.
QWidget* RecordWiring::Parent(QWidget* parent) const {
    if (parent) return parent;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return &p_.mainView;
}

// exec() keeps handling events, so other code can reach the open dialog through the slot. The
// dialog is a local of the caller, so the slot is emptied as soon as exec() returns.
void RecordWiring::Run(QDialog& dialog, QPointer<QDialog>& slot) {
    slot = &dialog;
    dialog.exec();
    slot = nullptr;
}

void RecordWiring::OpenRecentPapers() {
    auto& ctx = p_.core.context();
    papers::MainHandIn* handIn = p_.core.handIn();
    if (!handIn) return ctx.prompt.Message(shell::kNotAvailableYet);
    FrmzjsjDialog dialog(ctx, *handIn, p_.core.serverWorkSql(), p_.state.subjectText,
                         Parent(nullptr));
    dialog.Open();
}

void RecordWiring::OpenRating(int n) {
    FrmxjrdDialog dialog(p_.core.context(), Parent(nullptr));
    dialog.dqbs(n);
    Run(dialog, xjrd_);
}

void RecordWiring::OpenNote(int n) {
    auto& s = p_.core.session();
    FrmpzDialog dialog(p_.core.context(), Parent(nullptr));
    dialog.pztha(s.currentQuestionSubject, s.QuestionId(n), n);
    // Called directly and not through Run(), so CloseExamDialogs() does not close a note; the same
    // goes for the recent-papers dialog.
    dialog.exec();
}

void RecordWiring::OpenAnswerExplanation(QWidget* parent) {
    FrmdajsDialog dialog(p_.core.context(), p_.core.codec(), Parent(parent));
    dialog.Load(p_.core.display().Look(), p_.core.script().Text());
    Run(dialog, dajs_);
}

void RecordWiring::OpenCandidateInfo(QWidget* parent) {
    FrmksxxDialog dialog(p_.core.context(), Parent(parent));
    Run(dialog, ksxx_);
}

void RecordWiring::CloseExamDialogs() {
    // reject() makes the exec() waiting in Run() return, and the opener then cleans up as usual.
    // Slots of dialogs that are not open are null and are skipped.
    for (QPointer<QDialog>* d : {&ksxx_, &xjrd_, &dajs_})
        if (*d) (*d)->reject();
}

void RecordWiring::ShowRightWrongPanel() {
    p_.frm.tabcmd_Click(4);
    p_.redraw();
}

void RecordWiring::RequestResume() {
    // The main window acts on the resume values once the page command has returned, as when
    // it is activated again.
    QTimer::singleShot(0, &p_.mainView, [this] {
        // The main view is the timer's context object, so this call is dropped if the view is
        // destroyed first. The redraw follows so that it shows the result of the activation.
        p_.frm.Form_Activate();
        p_.redraw();
    });
}

}  // namespace tavlen::app

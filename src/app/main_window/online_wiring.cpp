/*
 * Ties the online services to the main window's controls. Construction builds the notices, the
 * progress display and the predicted-paper download, lends that download to the predicted-paper
 * service and connects the account buttons; destruction takes the download back. Card number and
 * password are read when a request is made, not at construction, so each request uses the current
 * values.
 */
#include "app/main_window/online_wiring.h"

#include <QPushButton>

#include "app/feedback/feedback_dialog.h"
#include "app/main_window/main_window.h"

namespace tavlen::app {

// Members are initialised in the order of their declaration. p_ has to come first because parts is
// moved from and the others read p_, and progress_ has to precede download_, which receives it.
OnlineWiring::OnlineWiring(OnlineWiringParts parts)
    : p_(std::move(parts)),
      notices_({p_.core, p_.frm, p_.state, p_.view,
                online::NoticeSource{p_.serverBaseUrl, p_.edition.ExamCategory}, p_.server}),
      progress_(&p_.view.treeProgress(), [this] { p_.view.Redraw(); }),
      download_(p_.http, p_.core.context().bank(), p_.core.codec(), p_.core.tip(), progress_,
                p_.core.context().prompt, p_.core.context().log, p_.pump,
                p_.core.context().appPath) {
    p_.predicted.SetDownload(download_, [this] {
        return online::PredictedSource{p_.serverBaseUrl, p_.edition.ExamCategory,
                                       p_.core.session().cardNumber, p_.server.encodedPassword};
    });
    ConnectAccountButtons();
}

OnlineWiring::~OnlineWiring() {
    // The service was given download_ and a lambda that points to this object, so both are
    // withdrawn before the members are destroyed.
    p_.predicted.ClearDownload();
}

void OnlineWiring::OpenFeedback(int n) {
    const papers::TestSession& s = p_.core.session();
    online::FeedbackTarget installation{"",
                                        "",
                                        p_.serverBaseUrl,
                                        p_.edition.ExamShortName,
                                        p_.edition.VersionText,
                                        s.installCode,
                                        s.cardNumber,
                                        p_.core.context().appPath};
    FrmMailFKView dialog(p_.core.feedback(), std::move(installation), &p_.view);
    // The question has to be filled in first, because exec() blocks until the dialog is closed.
    dialog.ShowQuestion(s, p_.core.display().Look(), n, s.questionSubject);
    dialog.exec();
}

void OnlineWiring::ConnectAccountButtons() {
    const AccountButtons& buttons = p_.view.accountButtons();
    online::AccountPages& pages = p_.core.accountPages();
    // Capturing pages by reference is sound after this method returns: it refers to the core's
    // object, not to the local name.
    QObject::connect(buttons.registration, &QPushButton::clicked, buttons.registration,
                     [this, &pages] { pages.PushButton8_Click(p_.core.session().cardNumber); });
    QObject::connect(buttons.timeDetail, &QPushButton::clicked, buttons.timeDetail, [this, &pages] {
        pages.PushButton10_Click(p_.serverBaseUrl, p_.core.session().cardNumber);
    });
    QObject::connect(buttons.timeTotals, &QPushButton::clicked, buttons.timeTotals, [this, &pages] {
        pages.PushButton11_Click(p_.serverBaseUrl, p_.core.session().cardNumber);
    });
}

}  // namespace tavlen::app

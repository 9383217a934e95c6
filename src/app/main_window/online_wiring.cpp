#include "app/main_window/online_wiring.h"

#include <QBoxLayout>
#include <QPushButton>

#include "app/feedback/frm_mail_fk_view.h"
#include "app/main_window/frm_main_view.h"

namespace tavlen::app {

OnlineWiring::OnlineWiring(OnlineWiringParts parts)
    : p_(std::move(parts)),
      notices_({p_.core, p_.frm, p_.state, p_.view,
                online::NoticeSource{p_.serverBaseUrl, p_.edition.ExamCategory}, p_.server}),
      progress_(p_.view.findChild<QProgressBar*>(QStringLiteral("ProgressBar1")),
                [this] { p_.view.Redraw(); }),
      download_(p_.http, p_.core.context().bank(), p_.core.codec(), p_.core.tip(), progress_,
                p_.core.context().prompt, p_.core.context().log, p_.pump,
                p_.core.context().appPath) {
    p_.predicted.SetDownload(download_, [this] {
        return online::PredictedSource{p_.serverBaseUrl, p_.edition.ExamCategory,
                                       p_.core.session().cardNumber, p_.server.encodedPassword};
    });
    AddAccountButtons();
}

OnlineWiring::~OnlineWiring() {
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
    dialog.ShowQuestion(s, p_.core.display().Look(), n, s.questionSubject);
    dialog.exec();
}

void OnlineWiring::AddAccountButtons() {
    QWidget* frame = p_.view.findChild<QWidget*>(QStringLiteral("Framexxjl"));
    auto* layout = frame ? qobject_cast<QBoxLayout*>(frame->layout()) : nullptr;
    if (!layout) return;
    auto* row = new QHBoxLayout;
    online::AccountPages& pages = p_.core.accountPages();
    const std::pair<const char*, const char*> buttons[] = {{"PushButton8", "考生注册信息"},
                                                           {"PushButton10", "学习时间明细"},
                                                           {"PushButton11", "学习时间统计"}};
    const std::function<void()> clicks[] = {
        [this, &pages] { pages.PushButton8_Click(p_.core.session().cardNumber); },
        [this, &pages] {
            pages.PushButton10_Click(p_.serverBaseUrl, p_.core.session().cardNumber);
        },
        [this, &pages] {
            pages.PushButton11_Click(p_.serverBaseUrl, p_.core.session().cardNumber);
        }};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(buttons[i].second), frame);
        b->setObjectName(QString::fromUtf8(buttons[i].first));
        QObject::connect(b, &QPushButton::clicked, b, clicks[i]);
        row->addWidget(b);
    }
    row->addStretch(1);
    layout->insertLayout(0, row);
}

}  // namespace tavlen::app

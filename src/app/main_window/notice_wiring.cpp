/*
 * Connects the main window's notice controls to the online notice functions. A one-second timer
 * drives the core's popup logic, the home button loads the notice page into WebBrowser7, and the
 * check box writes its setting to the ini file. The popup's link comes back here through a
 * callback, which switches to the notice tab and reads that setting again. The timer runs from
 * Load() until Stop() or destruction, which also unload the popup.
 */
#include "app/main_window/notice_wiring.h"

#include <QCheckBox>
#include <QPushButton>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"
#include "app/main_window/main_window.h"
#include "app/notices/notice_window.h"
#include "common/settings/ini_file.h"
#include "common/util/date_time_text.h"
#include "online/notices/notice_tab.h"

namespace tavlen::app {

NoticeWiring::NoticeWiring(NoticeWiringParts parts)
    : p_(std::move(parts)),
      buster_(p_.core.context().clock),
      timer2_("Timer2", 1000, [this] { p_.core.noticePopup().Timer2_Timer(p_.source); }) {
    // The popup fires on the tick exactly 45 whole seconds after the load: a coarse timer
    // could step over that second.
    timer2_.timer().setTimerType(Qt::PreciseTimer);
    const QString appPath = QString::fromStdString(p_.core.context().appPath);
    tipView_ = std::make_unique<FrmTipView>(p_.core.tip(), appPath);
    p_.core.tip().SetOpenNoticeTab([this] { OpenNoticeTabFromPopup(); });

    QWebEngineView* view7 = p_.view.Browser(QStringLiteral("WebBrowser7"));
    view7->setContextMenuPolicy(Qt::NoContextMenu);
    // No command hook: the server's page can send the program nothing.
    webBrowser7_ = std::make_unique<WebPageBrowser>(*view7);
    webBrowser7_->SetBaseFolder(appPath);

    // Both connections end with their widgets, not with this object, so it must stay alive for as
    // long as the button and the box can be clicked.
    QObject::connect(&p_.view.noticeHome(), &QPushButton::clicked, &p_.view.noticeHome(),
                     [this] { OpenNoticePage(); });
    // The signal is clicked, not toggled, so setting the box from code does not write the ini
    // file.
    QObject::connect(&p_.view.loadTipsBox(), &QCheckBox::clicked, &p_.view.loadTipsBox(),
                     [this](bool ticked) { ChkLoadTipsAtStartupClicked(ticked); });
}

NoticeWiring::~NoticeWiring() {
    timer2_.Stop();
    // The callback holds a pointer to this object, so it is removed before the popup is unloaded
    // and the members go.
    p_.core.tip().SetOpenNoticeTab({});
    p_.core.tip().Unload();
}

void NoticeWiring::Load() {
    // Without a time base from the main window none is set here, yet the timer starts all the
    // same.
    if (auto base = p_.frm.noticeTimeBase())
        p_.core.noticePopup().SetNoticeTimeBase(common::ToLocal(*base));
    timer2_.Start();
}

void NoticeWiring::OpenNoticePage() {
    const online::NoticeCard card{p_.core.session().cardNumber, p_.server.encodedPassword};
    online::OpenNoticePage(*webBrowser7_, p_.core.context().appPath, p_.source, card, buster_);
}

void NoticeWiring::UnloadPopup() {
    p_.core.tip().Unload();
}

void NoticeWiring::Stop() {
    timer2_.Stop();
    p_.core.tip().Unload();
}

void NoticeWiring::ChkLoadTipsAtStartupClicked(bool ticked) {
    // The state changes before the file is written. If the write fails, the window keeps the new
    // choice for this run while the user is told it was not saved.
    p_.state.loadTipsAtStartup = ticked;
    const Status st = online::chkLoadTipsAtStartup_Click(p_.core.context().IniPath(), ticked);
    if (st.ok()) return;
    p_.core.context().log.Write("dispgg not written", st.error());
    p_.core.context().prompt.Message(kNoticeSettingNotSaved);
}

void NoticeWiring::OpenNoticeTabFromPopup() {
    // "查看在线公告": the notice tab with its page; the box shows whether dispgg is 1.
    p_.frm.tabcmd_Click(8);
    // The tick is taken from the ini file, not from the state held in memory, and Redraw() then
    // brings the view up to date.
    const std::string dispgg = common::IniRead(p_.core.context().IniPath(), "xhqset", "dispgg");
    p_.state.loadTipsAtStartup = online::NoticeBoxTickedAfterPopup(dispgg);
    p_.view.Redraw();
}

}  // namespace tavlen::app

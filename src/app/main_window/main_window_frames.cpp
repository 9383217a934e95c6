// The contents of the main window's settings, records, right/wrong and notice frames. The
// browsers of a frame that are not built here are added below its controls on first use.
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWebEngineView>

#include "app/main_window/main_window.h"
#include "app/settings/settings_panel_frame.h"

namespace tavlen::app {
namespace {

// Indexes for Frame() and FrameBox(). The same numbers select tabs elsewhere: ShowRightWrongPanel
// calls tabcmd_Click(4) and the notice popup's link calls tabcmd_Click(8), so they must stay in
// step.
constexpr int kSettingsFrame = 2;
constexpr int kRecordFrame = 3;
constexpr int kRightWrongFrame = 4;
constexpr int kNoticeFrame = 8;

// A plain button of a frame's row; its owner connects it.
QPushButton* RowButton(const char* name, const char* caption, QWidget* frame) {
    auto* b = new QPushButton(QString::fromUtf8(caption), frame);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

}  // namespace

void FrmMainView::BuildSettingsFrame(const FrmMainViewParts& parts) {
    QWidget* xtsz = Frame(kSettingsFrame);
    QVBoxLayout& box = FrameBox(kSettingsFrame);
    // The first callback runs after each command button of the paper panel and redraws the whole
    // main view. The option panel's callback goes through paperPanel_, so that member has to be
    // set before the callback can run.
    paperPanel_ = new PaperPanelView(
        parts.ctx, parts.paperPanel, parts.codec, [this] { Redraw(); }, parts.frmxfsj, xtsz);
    optionPanel_ = new SettingsPanelView(
        parts.options, [this] { paperPanel_->Redraw(); }, xtsz);
    box.addWidget(paperPanel_);
    box.addWidget(optionPanel_);
    box.addWidget(Button(
        "XPButton15", "试题界面调整", [this] { frm_.Launch(shell::Dialog::DisplaySettings); },
        xtsz));
    box.addWidget(Button(
        "OsenXPButton1", "题库软件更新", [this] { frm_.Launch(shell::Dialog::Update); }, xtsz));
}

void FrmMainView::BuildRecordFrame(QWebEngineView& webBrowser8) {
    QWidget* xxjl = Frame(kRecordFrame);
    QVBoxLayout& box = FrameBox(kRecordFrame);
    // The initialisers are positional and must follow the member order of the struct. The buttons
    // do nothing yet: OnlineWiring connects them in its constructor, so this frame has to be built
    // before that object.
    accountButtons_ = {RowButton("PushButton8", "考生注册信息", xxjl),
                       RowButton("PushButton10", "学习时间明细", xxjl),
                       RowButton("PushButton11", "学习时间统计", xxjl)};
    auto* row = new QHBoxLayout;
    row->addWidget(accountButtons_.registration);
    row->addWidget(accountButtons_.timeDetail);
    row->addWidget(accountButtons_.timeTotals);
    row->addStretch(1);
    box.addLayout(row);
    // This view comes from the caller instead of being made here. It is entered in browsers_ under
    // the same text as its object name, so change both together.
    webBrowser8.setObjectName(QStringLiteral("WebBrowser8"));
    box.addWidget(&webBrowser8);
    browsers_[QStringLiteral("WebBrowser8")] = &webBrowser8;
}

void FrmMainView::BuildRightWrongFrame() {
    QWidget* zwmx = Frame(kRightWrongFrame);
    QVBoxLayout& box = FrameBox(kRightWrongFrame);
    RightWrongControls& c = rightWrong_;
    c.combo1 = new QComboBox(zwmx);
    c.combo1->setObjectName(QStringLiteral("Combo1"));
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("选择显示内容"), zwmx);
    filterLabel->setBuddy(c.combo1);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(c.combo1, 1);
    box.addLayout(filterRow);
    // A browser joins its frame's layout on first use. Asking for it here, between the two rows,
    // puts it under the filter and above the paging buttons; a later call would place it below
    // them.
    c.browser = Browser(QStringLiteral("WebBrowser2"));

    c.first = RowButton("XPButton7", "首页", zwmx);
    c.previous = RowButton("XPButton5", "上一页", zwmx);
    c.next = RowButton("XPButton4", "下一页", zwmx);
    c.last = RowButton("XPButton6", "末页", zwmx);
    c.label2 = new QLabel(QStringLiteral("提示信息"), zwmx);
    c.label2->setObjectName(QStringLiteral("Label2"));
    c.pbar2 = new QProgressBar(zwmx);
    c.pbar2->setObjectName(QStringLiteral("pbar2"));
    // A hidden widget takes no room in the layout, so the label, which has the stretch, fills the
    // rest of the row until the bar is shown.
    c.pbar2->hide();
    auto* pageRow = new QHBoxLayout;
    for (QPushButton* b : {c.first, c.previous, c.next, c.last}) pageRow->addWidget(b);
    pageRow->addWidget(c.label2, 1);
    pageRow->addWidget(c.pbar2);
    box.addLayout(pageRow);
}

void FrmMainView::BuildNoticeFrame() {
    QWidget* zxgg = Frame(kNoticeFrame);
    QVBoxLayout& box = FrameBox(kNoticeFrame);
    // NoticeWiring connects this button and the check box below in its constructor, so both must
    // exist by then.
    noticeHome_ = RowButton("PushButton1", "返回首页", zxgg);
    auto* row = new QHBoxLayout;
    row->addWidget(noticeHome_);
    row->addStretch(1);
    box.addLayout(row);
    chkLoadTips_ = new QCheckBox(QStringLiteral("在Tavlen系统启动时提示最新公告(&S)"), zxgg);
    chkLoadTips_->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    box.addWidget(chkLoadTips_);
}

}  // namespace tavlen::app

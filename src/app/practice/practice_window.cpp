/*
 * Lays out the practice window and passes its input to the controller, which holds the state.
 * Nearly every handler has the same shape: call the controller, then Redraw, which copies the
 * state back into the controls. Load must follow the constructor, since it starts the timers and
 * shows the window. The controller's Form_Unload is reached from a failed Load, from closeEvent or
 * from the destructor, and unloaded_ keeps it to a single run.
 */
#include "app/practice/practice_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <map>

#include "app/browser/web_page_browser.h"
#include "app/ui/node_pictures.h"

namespace tavlen::app {
namespace {

QString Utf(const std::string& s) {
    return QString::fromStdString(s);
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

}  // namespace

PracticeWindow::PracticeWindow(shell::CoreRoot& core, const std::string& versionText,
                               const PracticeWindowServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      core_(core) {
    setObjectName(QStringLiteral("frmTkLx"));
    // Closing deletes the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    view_ = new QWebEngineView(this);
    view_->setObjectName(QStringLiteral("WebBrowser1"));
    page_ = std::make_unique<WebPageBrowser>(*view_);
    page_->SetBaseFolder(Utf(core.context().appPath));
    auto* handIn = core.handIn();
    // The close callback goes through a zero timer: the controller can ask for it inside one of
    // its own handlers, and that handler returns before the window unloads and is deleted. With
    // this as the timer's context, the request lapses if the window is already gone.
    controller_ = std::make_unique<shell::FrmTkLx>(shell::PracticeWindowParts{
        .ctx = core.context(),
        .display = core.display(),
        .codec = core.codec(),
        .capture = core.capture(),
        .script = core.script(),
        .check = core.questionCheck(),
        .handIn = *handIn,
        .dialogs = *services.questionDialogs,
        .page = *page_,
        .versionText = versionText,
        .showMain = services.showMain,
        .hideMain = services.hideMain,
        .displayDialog = services.displayDialog,
        .calculator = services.calculator,
        .close = [this] { QTimer::singleShot(0, this, [this] { close(); }); }});
    Build();
    timer1_.setInterval(1000);
    timer2_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, [this] {
        controller_->Timer1_Tick();
        Redraw();
    });
    connect(&timer2_, &QTimer::timeout, this, [this] {
        controller_->Timer2_Tick();
        Redraw();
    });
}

PracticeWindow::~PracticeWindow() {
    // Covers a window destroyed without being closed; after closeEvent or a failed Load the unload
    // has already run.
    if (!unloaded_) controller_->Form_Unload();
}

void PracticeWindow::Build() {
    auto* lblLabel4 = new QLabel(QStringLiteral("选择显示的科目"), this);
    lblLabel4->setObjectName(QStringLiteral("lblLabel4"));
    xskm_ = new QComboBox(this);
    xskm_->setObjectName(QStringLiteral("xskm"));
    auto* command1 = Button("Command1", "试卷列表", this);
    trv_ = new QTreeWidget(this);
    trv_->setObjectName(QStringLiteral("trv"));
    trv_->header()->hide();
    ShowFullNodeTexts(*trv_);
    trv_->setMinimumWidth(220);

    auto* left = new QVBoxLayout;
    left->addWidget(lblLabel4);
    left->addWidget(xskm_);
    left->addWidget(command1);
    left->addWidget(trv_, 1);

    label1_ = new QLabel(QStringLiteral("提示："), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(QStringLiteral("页码："), this);
    label2->setObjectName(QStringLiteral("Label2"));
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->addItem(QStringLiteral("1"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(label1_);
    bar->addWidget(label2);
    bar->addWidget(combo1_);
    // The order matters beyond the layout: the click table and the focus change after a page
    // choice pick buttons by index, so a new button in the middle shifts them.
    QPushButton* buttons[] = {
        Button("XPButton2", "界面设置", this), Button("XPbutton3", "计算器", this),
        Button("XPbutton1", "首  页", this),   Button("XPButton11", "上一页", this),
        Button("XPButton12", "下一页", this),  Button("XPButton10", "末  页", this),
        Button("XPButton13", "交  卷", this)};
    for (auto* b : buttons) bar->addWidget(b);

    auto* right = new QVBoxLayout;
    right->addWidget(view_, 1);
    right->addLayout(bar);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left);
    all->addLayout(right, 1);
    resize(1200, 800);

    using C = shell::FrmTkLx;
    const std::map<QPushButton*, void (C::*)()> clicks = {
        {buttons[0], &C::XPButton2_Click},  {buttons[1], &C::XPbutton3_Click},
        {buttons[2], &C::XPbutton1_Click},  {buttons[3], &C::XPButton11_Click},
        {buttons[4], &C::XPButton12_Click}, {buttons[5], &C::XPButton10_Click},
        {buttons[6], &C::XPButton13_Click}};
    for (const auto& [button, handler] : clicks) {
        // The handler is copied into the lambda, as the clicks map is gone once Build returns.
        connect(button, &QPushButton::clicked, this, [this, h = handler] {
            ((*controller_).*h)();
            Redraw();
        });
    }
    // Expands the tree directly; the controller is not involved and no redraw is needed.
    connect(command1, &QPushButton::clicked, trv_, &QTreeWidget::expandAll);
    connect(xskm_, &QComboBox::activated, this, [this](int) {
        if (drawing_) return;
        controller_->xskm_Click(xskm_->currentText().toStdString());
        Redraw();
    });
    // The item carries its node key in UserRole, set in Redraw; the controller knows nodes by that
    // key and not by their text.
    connect(trv_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        controller_->trv_Click(item->data(0, Qt::UserRole).toString().toStdString());
        Redraw();
    });
    connect(combo1_, &QComboBox::activated, this, [this, next = buttons[4]](int) {
        if (drawing_) return;
        controller_->Combo1_Click(combo1_->currentText().toInt());
        Redraw();
        // Takes the focus off the page box, so that following key presses go to the next-page
        // button.
        next->setFocus();
    });
}

bool PracticeWindow::Load() {
    if (!controller_->Form_Load()) {
        // Set before the unload so that the destructor does not repeat it. The window was never
        // shown or closed, so the delete-on-close attribute does not apply and deleteLater() has
        // to remove it.
        unloaded_ = true;
        controller_->Form_Unload();
        deleteLater();
        return false;
    }
    timer1_.start();
    timer2_.start();
    Redraw();
    show();
    return true;
}

void PracticeWindow::Redraw() {
    // While this is set, the handlers of the two combo boxes ignore their signals, so filling the
    // boxes is not taken for a choice by the user.
    drawing_ = true;
    const shell::PracticeWindowState& s = controller_->state();
    const pages::PracticeState& p = controller_->practice();
    setWindowTitle(Utf(s.caption));
    if (xskm_->count() != static_cast<int>(s.subjects.size())) {
        xskm_->clear();
        for (const auto& subject : s.subjects) xskm_->addItem(Utf(subject));
    }
    xskm_->setCurrentText(Utf(s.subject));
    // The tree is rebuilt when its nodes changed.
    QStringList keys;
    for (const auto& n : s.tree) keys << Utf(n.key);
    // The keys last drawn are kept, in order, in a property of the tree. When they are equal the
    // items stay, and with them the branches the user has folded and the selection.
    if (trv_->property("keys").toStringList() != keys) {
        trv_->clear();
        std::map<std::string, QTreeWidgetItem*> items;
        for (const auto& n : s.tree) {
            // A parent has to come before its children in s.tree. With A, then B under A, B is
            // nested; with B first, A is not yet in items and B becomes a top-level item.
            QTreeWidgetItem* item = n.parentKey.empty() || !items.count(n.parentKey)
                                        ? new QTreeWidgetItem(trv_)
                                        : new QTreeWidgetItem(items[n.parentKey]);
            item->setText(0, Utf(n.text));
            item->setToolTip(0, Utf(n.text));
            item->setIcon(0, NodePicture(n.firstPicture));
            item->setData(0, Qt::UserRole, Utf(n.key));
            items[n.key] = item;
        }
        trv_->setProperty("keys", keys);
        trv_->expandAll();
    }
    label1_->setText(Utf(p.caption));
    QStringList pages;
    for (const auto& item : s.pages) pages << Utf(item);
    // The page box is never left empty: without pages it offers "1", the same entry Build gives
    // it.
    if (pages.isEmpty()) pages << QStringLiteral("1");
    if (combo1_->count() != pages.size()) {
        combo1_->clear();
        combo1_->addItems(pages);
    }
    combo1_->setCurrentText(Utf(p.pageBoxText));
    // Load is the one place that starts this timer, so once the rule is off it stays stopped for
    // the life of the window.
    if (!s.idleRuleOn) timer1_.stop();
    drawing_ = false;
}

bool PracticeWindow::event(QEvent* e) {
    // Tells the controller each time the window comes to the front, then lets Qt handle the event
    // as usual.
    if (e->type() == QEvent::WindowActivate) controller_->Form_Activate();
    return QWidget::event(e);
}

void PracticeWindow::closeEvent(QCloseEvent* e) {
    // The timers stop first, so that no tick reaches the controller once it has been unloaded.
    timer1_.stop();
    timer2_.stop();
    if (!unloaded_) {
        // Set before the call, so that a close arriving during Form_Unload does not start a second
        // unload.
        unloaded_ = true;
        controller_->Form_Unload();
    }
    QWidget::closeEvent(e);
}

}  // namespace tavlen::app

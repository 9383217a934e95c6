/*
 * Mirrors the chooser's tree in a tree widget and sends clicks back to the chooser by node key.
 * Each item stores its key under Qt::UserRole, which is the only link between the widget and the
 * nodes. Choose loads the chooser before building the items, and reads the hint only after
 * Form_Activate.
 */
#include "app/choosers/paper_chooser_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

namespace tavlen::app {
namespace {

QString Utf(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

PaperChooserDialog::PaperChooserDialog(papers::PapersContext& ctx,
                                       std::function<void()> showPaperManagement, QWidget* parent)
    : QDialog(parent), chooser_(ctx), showPaperManagement_(std::move(showPaperManagement)) {
    setObjectName(QStringLiteral("Frmts"));
    setWindowTitle(QStringLiteral("选择试卷    "));
    setModal(true);
    auto* caption = new QLabel(QStringLiteral("可供点击选择测试的试卷："), this);
    trv_ = new QTreeWidget(this);
    trv_->setObjectName(QStringLiteral("trv"));
    trv_->header()->hide();
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("RLabel1"));
    auto* management = new QPushButton(QStringLiteral("试卷管理"), this);
    management->setObjectName(QStringLiteral("XPButton3"));
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("XPButton2"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint_, 1);
    buttons->addWidget(management);
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(trv_, 1);
    layout->addLayout(buttons);
    resize(420, 560);

    connect(trv_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // The window closes only if the chooser accepts the key; otherwise it stays open for
        // another click.
        if (chooser_.trv_Click(item->data(0, Qt::UserRole).toString().toStdString())) accept();
    });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing is chosen: the window hides, the main window shows its paper management, and
    // the window goes.
    connect(management, &QPushButton::clicked, this, [this] {
        chooser_.XPButton3_Click();
        hide();
        // Choose cannot return before this handler ends, so the callback has finished by the time
        // its caller goes on.
        showPaperManagement_();
        reject();
    });
}

void PaperChooserDialog::Choose() {
    chooser_.Form_Load();
    ShowTree();
    chooser_.Form_Activate();
    hint_->setText(Utf(chooser_.hint()));
    exec();
}

void PaperChooserDialog::ShowTree() {
    // Deletes the items of an earlier showing, so calling Choose again does not list the nodes
    // twice.
    trv_->clear();
    std::map<std::string, QTreeWidgetItem*> items;
    for (const shell::TreeNode& n : chooser_.tree().nodes()) {
        // A parent is found only if it came earlier in the list; a node whose parent key is not
        // yet known becomes a top-level item. With A first and then B naming A as parent, A goes
        // to the top and B below it.
        auto parent = items.find(n.parentKey);
        QTreeWidgetItem* item =
            parent == items.end() ? new QTreeWidgetItem(trv_) : new QTreeWidgetItem(parent->second);
        item->setText(0, Utf(n.text));
        item->setData(0, Qt::UserRole, Utf(n.key));
        items[n.key] = item;
        // An item can be expanded only once it belongs to a tree, which both constructors above
        // have seen to.
        if (chooser_.expanded().count(n.key)) item->setExpanded(true);
    }
}

}  // namespace tavlen::app

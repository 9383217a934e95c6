/*
 * Fills two frames of the main window with local pages: a tree with a browser page beside it, and
 * a guide page. The constructor takes both browser views from the main window and wraps each in a
 * WebPageBrowser; from then on pages_ writes to them through those wrappers. A click in the tree
 * goes to pages_ as the node's key. After the related page is loaded, the tree is drawn again only
 * if its revision has moved.
 */
#include "app/main_window/info_tabs.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"
#include "app/main_window/main_window.h"
#include "app/main_window/node_tree_model.h"

namespace tavlen::app {
namespace {

// The frame of the tab "相关资料".
constexpr int kRelatedFrame = 5;

}  // namespace

InfoTabs::InfoTabs(FrmMainView& view, papers::PapersContext& ctx, const common::jmjm& codec)
    : pages_(ctx, codec) {
    const QString appPath = QString::fromStdString(ctx.appPath);
    QWidget* frame = view.Frame(kRelatedFrame);
    QWebEngineView* page = view.Browser(QStringLiteral("brw"));
    brw_ = std::make_unique<WebPageBrowser>(*page);
    brw_->SetBaseFolder(appPath);

    // The tree stands beside the page.
    auto* side = new QWidget(frame);
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("考试相关资料列表"), side);
    model_ = new NodeTreeModel(side);
    trv2_ = new QTreeView(side);
    trv2_->setObjectName(QStringLiteral("trv2"));
    trv2_->setModel(model_);
    trv2_->header()->hide();
    ShowFullNodeTexts(*trv2_);
    trv2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(label);
    v->addWidget(trv2_, 1);
    side->setFixedWidth(232);
    // With this as its context the connection ends with InfoTabs, although the tree itself belongs
    // to the window's frame and stays there.
    connect(trv2_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        pages_.trv2_Click(index.data(kNodeKeyRole).toString().toStdString(), *brw_);
    });
    // Browser() has already put the page into the frame's box, so it is taken out first and goes
    // back in a row to the right of the fixed-width tree.
    if (auto* box = qobject_cast<QBoxLayout*>(frame->layout())) {
        box->removeWidget(page);
        auto* row = new QHBoxLayout;
        row->addWidget(side);
        row->addWidget(page, 1);
        box->addLayout(row, 1);
    }

    guide_ = std::make_unique<WebPageBrowser>(*view.Browser(QStringLiteral("WebBrowser1")));
    guide_->SetBaseFolder(appPath);
}

InfoTabs::~InfoTabs() = default;

void InfoTabs::ShowRelatedMaterial() {
    pages_.infoToWeb(*brw_);
    RedrawTree();
}

void InfoTabs::ShowGuide() {
    pages_.infoToWeb_wdb(*guide_);
}

// Expanding comes after Show because IndexOfKey looks keys up in the nodes the model holds at that
// moment. An unchanged revision returns early and so keeps the branches the user has opened or
// closed.
void InfoTabs::RedrawTree() {
    if (shownRevision_ == pages_.treeRevision()) return;
    shownRevision_ = pages_.treeRevision();
    model_->Show(pages_.tree().nodes);
    for (const auto& key : pages_.tree().expandedKeys)
        trv2_->expand(model_->IndexOfKey(QString::fromStdString(key)));
}

}  // namespace tavlen::app

#pragma once
// The views of the local information tabs: the related-material page brw with the tree
// trv2 under "考试相关资料列表" beside it (frame Framexgzl), and the application-guide page
// WebBrowser1 (frame Frameyyzn). Their pages and tree come from InfoPages. The main window's
// owner keeps it, and drops it before the window.
#include <QObject>
#include <memory>

#include "shell/info_pages/info_pages.h"

class QTreeView;

namespace tavlen::app {

class FrmMainView;
class NodeTreeModel;
class WebPageBrowser;

class InfoTabs : public QObject {
    Q_OBJECT
  public:
    InfoTabs(FrmMainView& view, papers::PapersContext& ctx, const common::jmjm& codec);
    ~InfoTabs() override;

    // The tab "相关资料" was clicked: its page and tree anew.
    void ShowRelatedMaterial();
    // The tab "应用指南" was clicked.
    void ShowGuide();

    shell::InfoPages& pages() { return pages_; }

  private:
    void RedrawTree();

    shell::InfoPages pages_;
    std::unique_ptr<WebPageBrowser> brw_, guide_;
    NodeTreeModel* model_ = nullptr;
    QTreeView* trv2_ = nullptr;
    int shownRevision_ = -1;
};

}  // namespace tavlen::app

#pragma once
// The main window's local information tabs: "相关资料" (the related-material page with its
// tree trv2) and "应用指南" (the application-guide page). Each tab click builds its page from
// the information file anew, writes it under help/ and shows it.
#include <string>
#include <vector>

#include "common/codec/jmjm.h"
#include "papers/papers_context.h"
#include "platform/browser/page_browser.h"
#include "shell/info_pages/info_entries.h"
#include "shell/paper_tree/node_tree.h"

namespace tavlen::shell {

inline constexpr const char* kRelatedRootText = "考试相关资料";
inline constexpr const char* kRelatedPageFile = "help/tmp.html";
inline constexpr const char* kGuidePageFile = "help/zn.html";
inline constexpr const char* kInfoPageHeadFile = "help/1.dat";
inline constexpr const char* kInfoUnreadableMessage = "资料数据读取出错！请重装考试软件。";
inline constexpr const char* kInfoPageNotWrittenMessage = "资料页面未能写入help文件夹！";

// trv2: "Root", then one node per entry ("K_" + id) under its parent (the id without its last
// three characters) or, for a first-level entry, under "Root". An entry whose parent is not in
// the tree stands under "Root"; a second entry of the same id is left out.
struct InfoTree {
    NodeTree nodes;
    // The nodes to expand: after the k-th first-level node is added, the k-th node added.
    std::vector<std::string> expandedKeys;
};
InfoTree BuildInfoTree(const std::vector<InfoEntry>& entries);

class InfoPages {
  public:
    InfoPages(papers::PapersContext& ctx, const common::jmjm& codec) : ctx_(ctx), codec_(codec) {}

    // frmMain.infoToWeb and frmMain.LoadTreeview: the related-material page in brw, then the
    // tree.
    void infoToWeb(platform::browser::PageBrowser& brw);
    // frmMain.trv2_Click: a node other than "Root" shows its entry's anchor in brw.
    void trv2_Click(const std::string& key, platform::browser::PageBrowser& brw);
    // frmMain.infoToWeb_wdb: the application-guide page in WebBrowser1.
    void infoToWeb_wdb(platform::browser::PageBrowser& WebBrowser1);

    const InfoTree& tree() const { return tree_; }
    // Counts the rebuilds of the tree, so a view redraws it only when it changed.
    int treeRevision() const { return treeRevision_; }

  private:
    // Writes the page into the file (replacing it) and shows the file; false after a failure,
    // which has been reported.
    bool WriteAndShow(const std::string& relativeFile, const std::string& page,
                      platform::browser::PageBrowser& browser);
    std::string Head();

    papers::PapersContext& ctx_;
    const common::jmjm& codec_;
    InfoTree tree_;
    int treeRevision_ = 0;
};

}  // namespace tavlen::shell

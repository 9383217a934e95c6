#pragma once
// The composers of the paper tree's stored-paper roots: the paper panel's buttons run for the
// subject of the tree.
#include <functional>
#include <string>
#include <vector>

#include "common/codec/bank_text.h"
#include "papers/paper_panel.h"
#include "papers/papers_context.h"
#include "shell/paper_tree/study_windows.h"

namespace tavlen::shell {

// The categories (类别) of the bank, in name order: the items of Comboxctx.
std::vector<std::string> PanelCategories(papers::PapersContext& ctx);

class PanelComposers : public RootComposers {
  public:
    PanelComposers(papers::PapersContext& ctx, papers::PaperPanel& panel,
                   const common::BankTextCodec& codec)
        : ctx_(ctx), panel_(panel), codec_(codec) {}

    // The practice-state chooser (frmxfsj), shown modally; it writes the panel's practice state.
    // Set by the window that builds it.
    std::function<void(papers::PaperPanel&)> frmxfsj;

    // "综合试卷", "星级试卷", "错次试卷", "精华试卷", "知识点试卷", and "细分试卷" once its
    // chooser is set.
    bool Available(const std::string& rootText) const override;
    // Runs the root's button; ComposedPaperKey is the new paper, or "" when none was made.
    void Compose(const std::string& rootText, const std::string& subject) override;

  private:
    papers::PapersContext& ctx_;
    papers::PaperPanel& panel_;
    const common::BankTextCodec& codec_;
};

}  // namespace tavlen::shell

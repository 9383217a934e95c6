/*
 * Maps the text of a stored-paper root to the paper panel's button that composes such a paper. A
 * caller asks Available first, then runs Compose and reads composedPaperKey from the session,
 * where "" means that no paper was made.
 */
#include "shell/main_window/panel_composers.h"

#include "common/database/bank_lists.h"
#include "papers/criteria_paper.h"
#include "papers/smart_paper.h"

namespace tavlen::shell {

std::vector<std::string> PanelCategories(papers::PapersContext& ctx) {
    return common::BankCategories(ctx.bank());
}

bool PanelComposers::Available(const std::string& rootText) const {
    for (const char* root : {"综合试卷", "星级试卷", "错次试卷", "精华试卷", "知识点试卷"})
        if (rootText == root) return true;
    // This root also needs its chooser: an empty std::function converts to false, so the root
    // counts as unavailable until the slot is set.
    return rootText == "细分试卷" && bool(frmxfsj);
}

void PanelComposers::Compose(const std::string& rootText, const std::string& subject) {
    // A composition that makes nothing must not leave an older paper to be started.
    ctx_.session.composedPaperKey.clear();
    // Set before the button runs, because the button receives the subject only through the panel.
    panel_.subject = subject;
    if (rootText == "综合试卷") {
        papers::XPbutton3_Click(ctx_, panel_);
    } else if (rootText == "星级试卷") {
        papers::XPButton9_Click(ctx_, panel_);
    } else if (rootText == "错次试卷") {
        papers::XPButton14_Click(ctx_, panel_);
    } else if (rootText == "精华试卷") {
        papers::XPButton11_Click(ctx_, panel_);
    } else if (rootText == "知识点试卷") {
        papers::XPButton8_Click(ctx_, panel_, codec_);
    } else if (rootText == "细分试卷" && frmxfsj) {
        papers::cmdscflsj_Click(ctx_, panel_, frmxfsj);
    }
}

}  // namespace tavlen::shell

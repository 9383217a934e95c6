#pragma once
// frmxfsj: the practice-state chooser of the practice-state paper. A button puts its practice
// state into the paper panel's Combstfl; closing the window without one leaves it empty, and
// the composer then does nothing.
#include <string>

#include "papers/paper_panel.h"

namespace tavlen::shell {

inline constexpr const char* kPracticeStateFrame = "细分试卷";
inline constexpr const char* kPracticeStateHint = "提示：点击以上按钮生成相应试卷...";
// The captions of cmdxf(0..5).
inline constexpr const char* kPracticeStateButtons[] = {"已经掌握", "尚未掌握", "重点掌握",
                                                        "从未做过", "已经标记", "已经批注"};
inline constexpr int kPracticeStateButtonCount = 6;

class Frmxfsj {
  public:
    Frmxfsj(papers::PaperPanel& panel, std::string versionText)
        : panel_(panel), versionText_(std::move(versionText)) {}

    // Form_Load: the caption, and Combstfl emptied.
    void Form_Load();
    // cmdxf_Click(index): Combstfl = the button's caption; true when the window unloads.
    bool cmdxf_Click(int index);

    const std::string& caption() const { return caption_; }

  private:
    papers::PaperPanel& panel_;
    std::string versionText_;
    std::string caption_;
};

}  // namespace tavlen::shell

#pragma once
// frmxjrd: the rating dialog ("星级/精华试题认定"). It shows the star level and the essential mark
// of a question of the running paper and stores each button the candidate ticks.
//
// The view shows the load's choice by ticking its buttons, and hands every tick back, its own
// and the candidate's alike: the two guards make the dialog ignore the ticks of its own loading.
#include <string>

#include "papers/papers_context.h"
#include "papers/study_records.h"

namespace tavlen::shell {

inline constexpr const char* kRatingFailedMessage = "星级/精华认定保存出错！本题的认定未能保存。";
inline constexpr int kStarButtons = 5;  // xj1 "☆" .. xj5 "☆☆☆☆☆"

struct FrmxjrdState {
    int star = 0;        // the star button to tick, 1..5; 0 ticks none
    int essential = -1;  // 1 ticks "精华试题", 0 "普通试题", -1 neither
    bool open = true;
};

class Frmxjrd {
  public:
    explicit Frmxjrd(papers::PapersContext& ctx) : ctx_(ctx) {}

    // dqbs(n): loads question n of the running paper.
    void dqbs(int n);
    // The star button with `stars` stars is now ticked.
    void xj_Click(int stars);
    // "精华试题" (true) or "普通试题" (false) is now ticked.
    void Essential_Click(bool essential);
    // "确定".
    void cmd_Click() { state_.open = false; }

    const FrmxjrdState& state() const { return state_; }

  private:
    void Store(papers::StudyField field, int value);

    papers::PapersContext& ctx_;
    std::string bs_;
    bool ignoreStar_ = false;
    bool ignoreEssential_ = false;
    FrmxjrdState state_;
};

}  // namespace tavlen::shell

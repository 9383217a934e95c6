/*
 * Keeps the notice window as plain state: the methods change state_ and then call Changed so that
 * the view can redraw. Load starts a window in notice mode, and ProgressMode turns it into a
 * progress window.
 */
#include "online/notices/frm_tip.h"

namespace tavlen::online {

void frmTip::Load(const std::string& html) {
    // Starting from defaults brings back the label and button that an earlier progress window hid.
    state_ = TipWindowState{};
    state_.open = true;
    state_.caption = "最新公告";
    state_.html = html;
    state_.htmlRevision = 1;
    state_.countdownOn = true;
}

void frmTip::ProgressMode() {
    state_.countdownOn = false;
    state_.caption = "Tavlen提示";
    state_.command1Visible = false;
}

void frmTip::ShowTip(const std::string& html) {
    if (state_.open) return;
    Load(html);
    Changed();
}

void frmTip::ShowTipPlain(const std::string& html) {
    if (state_.open) return;
    Load(html);
    // Must follow Load, which would switch the countdown on again and reset the caption.
    ProgressMode();
    Changed();
}

void frmTip::ShowTipHtml(const std::string& html) {
    if (!state_.open) Load("");
    state_.label1Visible = false;
    ProgressMode();
    state_.html = html;
    ++state_.htmlRevision;
    Changed();
}

void frmTip::Timer2_Timer() {
    if (!state_.open || !state_.countdownOn) return;
    ++state_.countdown;
    state_.label1 = "在" + std::to_string(kCloseAfterSeconds) + "秒后窗口自动关闭,计时：" +
                    std::to_string(state_.countdown) + "秒";
    // The tenth tick closes the window; Unload does the notifying.
    if (state_.countdown >= kCloseAfterSeconds) {
        Unload();
        return;
    }
    Changed();
}

void frmTip::Command1_Click() {
    if (openNoticeTab_) openNoticeTab_();
    Unload();
}

void frmTip::Unload() {
    // Closing a closed window triggers no redraw.
    if (!state_.open) return;
    state_ = TipWindowState{};
    Changed();
}

}  // namespace tavlen::online

#pragma once
// frmTip: the small notice window at the bottom right of the screen. In notice mode it counts
// the seconds it is open and closes itself after ten; in progress mode (ShowTipPlain,
// ShowTipHtml) it has no countdown and stays until it is closed. The view draws state() and
// forwards its timer and buttons.
#include <functional>
#include <string>

namespace tavlen::online {

struct TipWindowState {
    bool open = false;            // TipWindowOpen
    std::string caption;          // "最新公告" or "Tavlen提示"
    std::string html;             // the text of WebBrowser1 (written as a blank page)
    int htmlRevision = 0;         // grows at every write of html
    std::string label1;           // the countdown text
    bool label1Visible = true;    // Label1
    bool command1Visible = true;  // "查看在线公告"
    bool countdownOn = false;     // Timer2
    int countdown = 0;            // whole seconds counted since the window opened
};

class frmTip {
  public:
    static constexpr int kCloseAfterSeconds = 10;

    // Shows the window with the HTML text unless it is already open (the text is then lost).
    void ShowTip(const std::string& html);
    // As ShowTip, as a progress window: no countdown, caption "Tavlen提示", no "查看在线公告".
    void ShowTipPlain(const std::string& html);
    // Shows the progress window when it is not open, and in every case writes the text into
    // it and stops the countdown.
    void ShowTipHtml(const std::string& html);

    // Timer2: one second more; at the limit the window closes itself.
    void Timer2_Timer();
    // "关闭".
    void cmdOK_Click() { Unload(); }
    // "查看在线公告": the main window opens its notice tab, then the window closes.
    void Command1_Click();
    void Unload();

    // What "查看在线公告" asks of the main window.
    void SetOpenNoticeTab(std::function<void()> open) { openNoticeTab_ = std::move(open); }
    // Called after every change of the state (the view redraws).
    void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    const TipWindowState& state() const { return state_; }

  private:
    void Load(const std::string& html);
    void ProgressMode();
    void Changed() const {
        if (changed_) changed_();
    }

    TipWindowState state_;
    std::function<void()> openNoticeTab_;
    std::function<void()> changed_;
};

}  // namespace tavlen::online

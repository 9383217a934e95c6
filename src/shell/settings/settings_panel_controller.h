#pragma once
// The option panel of the settings tab ("系统设置"): the test options of the work file's table
// `system`, the login and update choices and the keypad option of xhqset.ini. The load only
// reads; a box's click stores what the box stores at once; the save button stores the rest.
#include <string>

#include "common/settings/system_settings.h"
#include "pages/display/answer_show_options.h"
#include "papers/paper_panel.h"
#include "papers/papers_context.h"

namespace tavlen::shell {

inline constexpr const char* kSystemSettingsSaved = "系统设置已保存！";
inline constexpr const char* kSystemSettingsUnreadable = "系统设置读取出错！将使用默认设置。";
inline constexpr const char* kSystemSettingsNotSaved = "系统设置保存出错！设置未能保存。";
inline constexpr const char* kKeypadHelpTitle = "快捷键用法提示";

// The boxes that are the panel's own. "测试时手动显示答案" (Check1) and "测试时自动显示答案"
// (Check2) are the answer-show options of the test page, the time-limit box (Txtcssj) is the
// session's limit text and "启用键盘快捷键做题" (chkjp) the session's keypad option.
struct SettingsPanelState {
    bool Checkclip = false;    // "是否自动登录系统"
    bool Check4 = false;       // "显示输入准考证界面" (hidden)
    bool Checkupdate = false;  // "登录时是否检查更新"
};

struct SettingsPanelParts {
    papers::PapersContext& ctx;
    common::SystemSettings& settings;   // the copies of `system`
    pages::AnswerShowOptions& options;  // Check1 and Check2
    papers::PaperPanel& panel;          // its status line ts3 reports the save
};

// A time limit the save button stores: a plain positive number of minutes.
bool TimeLimitAccepted(const std::string& text);

class SettingsPanel {
  public:
    explicit SettingsPanel(SettingsPanelParts parts) : p_(parts) {}

    // frmMain.iniRead: the boxes from `system`, then the login, update and keypad choices from
    // xhqset.ini. Nothing is written.
    void iniRead();

    // Ticking one answer-show box unticks the other; both may be unticked.
    void Check1_Click(bool ticked) { p_.options.SetManualShow(ticked); }
    void Check2_Click(bool ticked) { p_.options.SetAutoShow(ticked); }
    // Store INI loginzt ("1" or empty) and autoupdate ("1" or "0") at once; a value the file
    // did not take leaves the box as the file has it.
    void Checkclip_Click(bool ticked);
    void Checkupdate_Click(bool ticked);
    void Check4_Click(bool ticked) { state_.Check4 = ticked; }
    // Keypad answering on or off at once (stored by the save button); shows the key map.
    void chkjp_Click(bool ticked);
    // The time-limit box as typed; the exam clock reads it.
    void Txtcssj_Change(const std::string& text);
    // "保存系统设置": `system` when the time limit is accepted (a limit that is not is left as
    // stored, silently), then INI jpkjj. A failure is shown and stops the save there.
    void SmartNetXpButton1_MouseDown();

    const SettingsPanelState& state() const { return state_; }
    bool Check1() const { return p_.options.manualShow; }
    bool Check2() const { return p_.options.autoShow; }
    const std::string& Txtcssj() const { return p_.ctx.session.timeLimitText; }
    bool chkjp() const { return p_.ctx.session.keypadOption; }

  private:
    bool WriteIni(const char* key, const std::string& value);

    SettingsPanelParts p_;
    SettingsPanelState state_;
};

}  // namespace tavlen::shell

#include "shell/settings/settings_panel_controller.h"

#include "common/settings/ini_file.h"
#include "common/util/numeric_value.h"
#include "pages/keypad/keypad_dispatcher.h"
#include "platform/ui/failure_report.h"

namespace tavlen::shell {
namespace {

constexpr const char* kSection = "xhqset";

// A box set from a stored value: ticked when its number value is not 0.
bool Ticked(const platform::db::Value& v) {
    return v.asReal() != 0;
}

}  // namespace

bool TimeLimitAccepted(const std::string& text) {
    return common::IsPlainNumber(text) && common::NumericValue(text) > 0;
}

void SettingsPanel::iniRead() {
    auto& ctx = p_.ctx;
    (void)platform::ui::ReportFailure(ctx.prompt, ctx.log,
                                      common::LoadSystemSettings(ctx.work(), p_.settings),
                                      kSystemSettingsUnreadable);
    const common::SystemSettings& s = p_.settings;
    // A box set by the load runs its click: auto first, then manual, so manual wins.
    if (!s.zdda.isNull()) p_.options.SetAutoShow(Ticked(s.zdda));
    if (!s.sdda.isNull()) p_.options.SetManualShow(Ticked(s.sdda));
    if (!s.cssj.isNull()) ctx.session.timeLimitText = common::NumberText(s.cssj.asReal());
    state_.Check4 = !s.zkz.isNull() && Ticked(s.zkz);
    // The INI keys hold what the login window and the keypad obey. A ticked `system`.login ticks
    // the auto-login box, which writes INI loginzt as its click does; then the keys are read.
    if (!s.login.isNull() && Ticked(s.login)) Checkclip_Click(true);
    auto iniOption = [&](const char* key) {
        return common::ClampedNumericValue<int>(common::IniRead(ctx.IniPath(), kSection, key), -1,
                                                2) == 1;
    };
    state_.Checkupdate = iniOption("autoupdate");
    state_.Checkclip = iniOption("loginzt");
    ctx.session.keypadOption = iniOption("jpkjj");
}

bool SettingsPanel::WriteIni(const char* key, const std::string& value) {
    return platform::ui::ReportFailure(p_.ctx.prompt, p_.ctx.log,
                                       common::IniWrite(p_.ctx.IniPath(), kSection, key, value),
                                       papers::kSettingsWriteFailedMessage);
}

void SettingsPanel::Checkclip_Click(bool ticked) {
    if (WriteIni("loginzt", ticked ? "1" : "")) state_.Checkclip = ticked;
}

void SettingsPanel::Checkupdate_Click(bool ticked) {
    if (WriteIni("autoupdate", ticked ? "1" : "0")) state_.Checkupdate = ticked;
}

void SettingsPanel::chkjp_Click(bool ticked) {
    p_.ctx.session.keypadOption = ticked;
    p_.ctx.prompt.Message(pages::KeypadHelpMessage(), kKeypadHelpTitle);
}

void SettingsPanel::Txtcssj_Change(const std::string& text) {
    p_.ctx.session.timeLimitText = text;
}

void SettingsPanel::SmartNetXpButton1_MouseDown() {
    auto& ctx = p_.ctx;
    // The table first, the file last: a save cut short leaves the file as it was, and the
    // first failure is shown and ends the save.
    const bool limitAccepted = TimeLimitAccepted(ctx.session.timeLimitText);
    if (limitAccepted) {
        const common::SystemControls controls{.login = state_.Checkclip ? 1 : 0,
                                              .zdda = p_.options.autoShow ? 1 : 0,
                                              .sdda = p_.options.manualShow ? 1 : 0,
                                              .cssjText = ctx.session.timeLimitText,
                                              .zkz = state_.Check4 ? 1 : 0};
        if (!platform::ui::ReportFailure(
                ctx.prompt, ctx.log, common::SaveSystemSettings(ctx.work(), controls, p_.settings),
                kSystemSettingsNotSaved))
            return;
    }
    if (!WriteIni("jpkjj", ctx.session.keypadOption ? "1" : "0")) return;
    if (limitAccepted) p_.panel.status = kSystemSettingsSaved;
}

}  // namespace tavlen::shell

#pragma once
// frmhf without Qt: lists the skin files of skin/, attaches the chosen one at once, saves the
// choice and gives the pages the skin's tab colour as their background, with black text.
#include <string>
#include <vector>

#include "pages/display/display_settings.h"
#include "platform/log/log.h"
#include "platform/skin/skin.h"
#include "platform/ui/prompt.h"

namespace tavlen::shell {

inline constexpr const char* kSkinChooserCaption = "选择皮肤";
inline constexpr const char* kDefaultSkinFile = "dogmax.she";     // "默认皮肤"
inline constexpr const char* kRecommendedSkinFile = "china.she";  // "推荐皮肤"
// The named skin colour the pages take: the main window's first tab button.
inline constexpr const char* kPageColourName = "tabcmd";

struct SkinChooserState {
    std::string caption = kSkinChooserCaption;
    std::vector<std::string> File1;  // the skin files of skin/, by name
    std::string current;             // the skin file chosen last (INI skinz at the load)
    bool unloaded = false;
};

struct SkinChooserParts {
    std::string appPath;
    platform::skin::Skin& skin;
    pages::DisplaySettings& display;
    platform::ui::Prompt& prompt;
    platform::log::Log& log;
};

class SkinChooser {
  public:
    explicit SkinChooser(SkinChooserParts parts) : p_(std::move(parts)) {}

    void Form_Load();
    // A file of the list; a name that is not a plain file name of the list is ignored.
    void File1_Click(const std::string& file);
    void Command2_Click() { Apply(kDefaultSkinFile); }      // "默认皮肤"
    void Command3_Click() { Apply(kRecommendedSkinFile); }  // "推荐皮肤"
    void Command1_Click() { state_.unloaded = true; }       // "关闭"

    const SkinChooserState& state() const { return state_; }

  private:
    void Apply(const std::string& file);
    std::string IniPath() const { return p_.appPath + "/xhqset.ini"; }

    SkinChooserParts p_;
    SkinChooserState state_;
};

}  // namespace tavlen::shell

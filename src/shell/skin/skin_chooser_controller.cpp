/*
 * Lists the skin files, applies a chosen one and remembers it in the settings file. Form_Load
 * fills File1 and reads the saved choice without attaching it. File1_Click accepts only names
 * found in that list, so it needs Form_Load first, while the two fixed-skin buttons go straight to
 * Apply.
 */
#include "shell/skin/skin_chooser_controller.h"

#include <algorithm>
#include <filesystem>

#include "common/settings/ini_file.h"
#include "pages/display/colour_numbers.h"

namespace tavlen::shell {
namespace {

constexpr const char* kSection = "xhqset";
constexpr std::int64_t kWhite = 16777215;

std::string CaptionFor(const std::string& file) {
    return std::string(kSkinChooserCaption) + "(当前皮肤：" + file + ")";
}

// A folder that cannot be opened gives an empty list, since the error goes to ec. The extension
// match is exact, so "a.SHE" is left out.
std::vector<std::string> SkinFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() == ".she" && entry.is_regular_file(ec)) {
            names.push_back(path.filename().string());
        }
    }
    // Directory order is unspecified; sorting keeps the list the same at each load.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

void SkinChooser::Form_Load() {
    state_.File1 = SkinFiles(p_.appPath + "/skin");
    const std::string skinz = common::IniRead(IniPath(), kSection, "skinz");
    state_.current = skinz;
    state_.caption = skinz.empty() ? kSkinChooserCaption : CaptionFor(skinz);
}

void SkinChooser::File1_Click(const std::string& file) {
    if (std::find(state_.File1.begin(), state_.File1.end(), file) == state_.File1.end()) return;
    Apply(file);
}

void SkinChooser::Apply(const std::string& file) {
    // A skin that cannot be attached leaves the look as it was; the choice is saved all the same.
    if (Status s = p_.skin.SkinH_AttachEx(p_.appPath + "/skin/" + file, ""); !s) {
        p_.log.Write("skin " + file, s.error());
    }
    // Asked after the attach, with white as the fallback when no colour comes back.
    const std::int64_t colour = p_.skin.SkinH_GetColor(kPageColourName).value_or(kWhite);
    p_.display.SetPageColours(pages::WebColor(colour), "#000000");
    bool saved = true;
    // A failed write does not stop the loop: the other keys are still tried, each failure is
    // logged, and the user sees one message at most.
    for (const auto& [key, value] : {std::pair<const char*, std::string>{"skinz", file},
                                     {"ztcolor", pages::BlankPrefixedNumber(0)},
                                     {"color", pages::BlankPrefixedNumber(colour)}}) {
        if (Status s = common::IniWrite(IniPath(), kSection, key, value); !s) {
            p_.log.Write(std::string("skin setting ") + key, s.error());
            saved = false;
        }
    }
    if (!saved) p_.prompt.Message(pages::kSettingsNotSavedMessage);
    state_.current = file;
    state_.caption = CaptionFor(file);
}

}  // namespace tavlen::shell

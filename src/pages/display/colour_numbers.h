#pragma once
// Colour numbers &HBBGGRR as the settings file stores them, the page colours "#RRGGBB" made
// from them, and the ten colour schemes of the display settings.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavlen::pages {

// Frmzhzt.WebColor: the low 24 bits of &HBBGGRR as "#RRGGBB".
std::string WebColor(std::int64_t colourNumber);

// A colour number as the colour dialogs and the schemes write it: one blank in front of the
// digits (a minus sign instead for a negative number).
std::string BlankPrefixedNumber(std::int64_t colourNumber);

// The numeric value of a stored colour number (a leading blank or bare digits); `fallback`
// when the text is empty.
std::int64_t ColourNumberValue(std::string_view stored, std::int64_t fallback);

struct ColourScheme {
    std::string_view name;    // "界面方案01" .. "界面方案10"
    std::int64_t background;  // colour number of the page background
    std::int64_t text;        // colour number of the page text
};

// The ten schemes, in list order.
const std::array<ColourScheme, 10>& ColourSchemes();

// The default appearance.
inline constexpr std::int64_t kDefaultBackground = 10447616;
inline constexpr std::int64_t kDefaultText = 15461355;
inline constexpr std::string_view kDefaultSize = "3";
inline constexpr std::string_view kDialogDefaultFace = "宋体";       // "恢复为默认"
inline constexpr std::string_view kCommandDefaultFace = "微软雅黑";  // "默认界面"

}  // namespace tavlen::pages

/*
 * Converts colour numbers between their stored text, the 64-bit number and the page form
 * "#RRGGBB", and holds the scheme table.
 */
#include "pages/display/colour_numbers.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "common/util/numeric_value.h"

namespace tavlen::pages {

std::string WebColor(std::int64_t colourNumber) {
    // Only the low 24 bits count: 42539269 of scheme 10 is 0x2891905 and is cut to 0x891905, while
    // -1 becomes 0xFFFFFF.
    auto bgr = static_cast<std::uint32_t>(static_cast<std::uint64_t>(colourNumber) & 0xFFFFFF);
    char buf[8];
    // Red sits in the lowest byte and is printed first: 10447616 is 0x9F6B00 and gives "#006B9F".
    // The buffer fits "#", six digits and the closing zero exactly.
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", bgr & 0xFF, (bgr >> 8) & 0xFF,
                  (bgr >> 16) & 0xFF);
    return buf;
}

std::string BlankPrefixedNumber(std::int64_t colourNumber) {
    if (colourNumber < 0) return std::to_string(colourNumber);
    return " " + std::to_string(colourNumber);
}

std::int64_t ColourNumberValue(std::string_view stored, std::int64_t fallback) {
    if (stored.empty()) return fallback;
    // Rounded half away from zero; a number beyond the 64-bit range reads as 0.
    return WholeWithin<std::int64_t>(std::round(common::NumericValue(stored)),
                                     std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max())
        .value_or(0);
}

const std::array<ColourScheme, 10>& ColourSchemes() {
    static const std::array<ColourScheme, 10> schemes = {{
        {"界面方案01", 10447616, 15461355},
        {"界面方案02", 12632256, 0},
        {"界面方案03", 16777215, 0},
        {"界面方案04", 16773070, 0},
        {"界面方案05", 32896, 65280},
        {"界面方案06", 4227200, 0},
        {"界面方案07", 4210688, 16777215},
        {"界面方案08", 10461087, 0},
        {"界面方案09", 6908161, 0},
        {"界面方案10", 42539269, 11839533},
    }};
    return schemes;
}

}  // namespace tavlen::pages

#pragma once
// ASCII case folding for tag, attribute, scheme and command names (other bytes unchanged).
#include <string>
#include <string_view>

namespace tavlen::platform::browser {

inline std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

inline bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && AsciiLower(a) == AsciiLower(b);
}

}  // namespace tavlen::platform::browser

/*
 * Turns key events into short texts and passes them to the dispatch callback. KeyDown filters in
 * order: repeats, text fields, a stopped poller, Caps Lock, then keys without a text; its result
 * is true only if dispatch reports an action.
 */
#include "pages/keypad/keyboard_poller.h"

namespace tavlen::pages {

std::optional<std::string> KeyText(PadKey key, bool caps) {
    const char32_t c = key.code;
    if (key.keypad) {
        if (c >= U'0' && c <= U'9') return std::string(1, static_cast<char>(c));
        if (c == kKeyDelete) return ".";  // the keypad's decimal key with Num Lock off
        switch (c) {
            case U'.':
            case U'/':
            case U'*':
            case U'-':
            case U'+':
                return std::string(1, static_cast<char>(c));
            default:
                return std::nullopt;
        }
    }
    // Letter codes arrive in upper case; with caps off, 'C' becomes 'C' - 'A' + 'a' = 'c'.
    if (c >= U'A' && c <= U'Z')
        return std::string(1, static_cast<char>(caps ? c : c - U'A' + U'a'));
    if (c >= U'0' && c <= U'9') return std::string(1, static_cast<char>(c));
    switch (c) {
        case U'`':
        case U'-':
        case U'[':
        case U']':
        case U'\\':
        case U';':
        case U'\'':
        case U',':
        case U'.':
        case U'/':
        case U' ':
            return std::string(1, static_cast<char>(c));
        case U'=':
        case U'+':  // one key gives both
            return "+";
        case kKeyBackspace:
            return "BD";
        default:
            return std::nullopt;
    }
}

bool KeyboardPoller::KeyDown(PadKey key, bool inTextField) {
    // Recorded before the other checks, so a key first pressed in a text field, or while polling
    // is off, stays spent until KeyUp or Released even if the focus moves meanwhile.
    const bool fresh = held_.insert(key).second;
    if (!fresh || inTextField) return false;
    if (polls_ && !polls_()) return false;
    if (key.code == kKeyCapsLock && !key.keypad) {
        caps_ = !caps_;
        return false;
    }
    auto text = KeyText(key, caps_);
    return text && dispatch_ && dispatch_(*text);
}

void KeyboardPoller::KeyUp(PadKey key) {
    held_.erase(key);
}

}  // namespace tavlen::pages

#pragma once
// KeyboardPoller: the keys of the active window handed, as short texts, to the window's keypad
// dispatcher. The window feeds it its own key-down and key-up events; there is no global
// keyboard state to read. A key held down acts once (repeats are dropped until it is let go),
// the main-row digits and the keypad digits give the same texts, and Caps Lock only flips the
// case of the letter texts. Keys typed into a text field are text, never keypad commands.
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace tavlen::pages {

// One physical key: `code` is the key's character (letters in upper case, the unshifted
// character of a punctuation key) or one of the special codes below; `keypad` says the key
// is on the numeric keypad.
struct PadKey {
    char32_t code = 0;
    bool keypad = false;
    auto operator<=>(const PadKey&) const = default;
};
inline constexpr char32_t kKeyBackspace = 0x08;
inline constexpr char32_t kKeyCapsLock = 0x14;
inline constexpr char32_t kKeyDelete = 0x7F;

// The text of a key of the key-text table ("BD" for backspace, the letter in the case the caps
// flag gives); nullopt for a key outside the table.
std::optional<std::string> KeyText(PadKey key, bool caps);

class KeyboardPoller {
  public:
    // `dispatch` receives each key text and tells whether an action ran; `polls` tells whether the
    // window's poller runs now (the main window's only while its test panel is shown and the review
    // window is closed).
    KeyboardPoller(std::function<bool(const std::string&)> dispatch, std::function<bool()> polls)
        : dispatch_(std::move(dispatch)), polls_(std::move(polls)) {}

    // A key went down. `inTextField`: the focus is in a text field of a page or a dialog.
    // True when the key ran an action (the window then keeps the key from its page).
    bool KeyDown(PadKey key, bool inTextField);
    void KeyUp(PadKey key);
    // The window lost the focus: every key counts as let go.
    void Released() { held_.clear(); }

    bool caps() const { return caps_; }

  private:
    std::function<bool(const std::string&)> dispatch_;
    std::function<bool()> polls_;
    std::set<PadKey> held_;
    bool caps_ = false;
};

}  // namespace tavlen::pages

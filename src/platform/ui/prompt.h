#pragma once
// Message boxes and input boxes the logic asks for; the app shows them, tests script them.
#include <optional>
#include <string>

namespace tavlen::platform::ui {

class Prompt {
  public:
    virtual ~Prompt() = default;
    // An information message with an OK button.
    virtual void Message(const std::string& text, const std::string& caption = "") = 0;
    // A yes/no question; true for yes.
    virtual bool YesNo(const std::string& text, const std::string& caption = "") = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<std::string> Input(const std::string& text,
                                             const std::string& caption = "",
                                             const std::string& initial = "") = 0;
};

}  // namespace tavlen::platform::ui

#pragma once
// The Prompt of the windows: modal message, yes/no and input boxes over the active window.
#include "platform/ui/prompt.h"

namespace tavlen::app {

class QtPrompt : public platform::ui::Prompt {
  public:
    void Message(const std::string& text, const std::string& caption = "") override;
    bool YesNo(const std::string& text, const std::string& caption = "") override;
    std::optional<std::string> Input(const std::string& text, const std::string& caption = "",
                                     const std::string& initial = "") override;
};

}  // namespace tavlen::app

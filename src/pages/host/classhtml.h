#pragma once
// Classhtml: the window's command object registered as "CT"; its commands are bound by the
// features that implement them (answer capture, display and paper commands, choosers).
#include <optional>

#include "pages/host/page_command_object.h"

namespace tavlen::pages {

class Classhtml : public PageCommandObject {
  public:
    Classhtml() : PageCommandObject(CommandObjectKind::kClasshtml) {}

    // Values the first page command of a click leaves for the second one.
    std::optional<int> PendingQuestionNumber;  // set by getth, emptied by the option command
    std::optional<int> PendingSubQuestion;     // set by getziti_xh
    std::optional<int> PendingGroupItem;       // set by ztxhlx
};

}  // namespace tavlen::pages

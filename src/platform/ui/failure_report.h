#pragma once
// Where a command the user started (a click, a page command, a timer tick) ends: a failure
// is shown once, with the program's own text, and its technical detail goes to the log.
#include <string>

#include "platform/log/log.h"
#include "platform/result.h"
#include "platform/ui/prompt.h"

namespace tavlen::platform::ui {

// True when the status is ok; otherwise logs "userText: detail", shows userText and gives false.
bool ReportFailure(Prompt& prompt, log::Log& log, const Status& status,
                   const std::string& userText);

template <typename T>
bool ReportFailure(Prompt& prompt, log::Log& log, const Result<T>& result,
                   const std::string& userText) {
    return ReportFailure(prompt, log, result.ok() ? Status() : Status(Error{result.error()}),
                         userText);
}

}  // namespace tavlen::platform::ui

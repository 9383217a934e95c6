/*
 * Logs a failure before showing it, so the entry exists while the message is still open.
 */
#include "platform/ui/failure_report.h"

namespace tavlen::platform::ui {

bool ReportFailure(Prompt& prompt, log::Log& log, const Status& status,
                   const std::string& userText) {
    if (status.ok()) return true;
    log.Write(userText, status.error());
    prompt.Message(userText);
    return false;
}

}  // namespace tavlen::platform::ui

#pragma once
// Study periods: opened at the server clock when a question is shown, closed with a study-time
// record on the server.
#include <string>

#include "papers/papers_context.h"

namespace tavlen::papers {

// Opens a study period at the server clock when none is open. A server that cannot be read
// leaves it closed.
void OpenStudyPeriodIfClosed(PapersContext& ctx);

// Closes the open study period with a StudyTimeRecord (serial: "D" + InstallCode; subject: the
// subject shown). A period under 10 seconds closes without a record. Errors are shown followed
// by " [Usersjadd]".
void SendStudyTimeRecord(papers::PapersContext& ctx, const std::string& serial,
                         const std::string& subject);

}  // namespace tavlen::papers

#pragma once
// The start-up check of a program folder: edition settings, the four databases, the bank's
// texts and integrity tags, the settings file and the server clock. Prints what it finds.
#include <ostream>
#include <string>

namespace tavlen::app {

// Returns 0 when the folder is sound, 1 otherwise.
int CheckProgramFolder(const std::string& appPath, std::ostream& out);

}  // namespace tavlen::app

#pragma once
// The new files that saves write beside their targets and rename over them: a prefix and the six
// letters and digits of mkstemp. A save holds its new file locked (flock) until the rename; a
// kill leaves the file behind, unlocked.
#include <string>

#include "platform/log/log.h"

namespace tavlen::common {

// The updater's saves (its own file, the downloaded manifests) in the program folder and in
// its download folder.
inline constexpr const char* kUpdateSavePrefix = ".tavlen-new.";

// A settings file's save: "." + the file's name + ".".
std::string SavePrefixOf(const std::string& fileName);

// Removes the new files that earlier runs' saves left in the program folder (xhqset.ini's and
// the updater's) and in its download folder. Only plain files of those exact names go, and
// none that a save under way holds locked. A file that cannot be removed is logged.
void RemoveStaleSaves(const std::string& appPath, platform::log::Log& log);

}  // namespace tavlen::common

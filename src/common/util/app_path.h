#pragma once
// The program folder: the folder of the running executable.
#include <string>

namespace tavlen::common {

// The program folder without a trailing "/" (so a program in "/" gives ""). The environment
// variable TAVLEN_APP_PATH, when set, names another program folder (tests, portable runs).
std::string GetAppPath();

// The folder of the executable at exePath, without a trailing "/".
std::string AppPathOf(const std::string& exePath);

}  // namespace tavlen::common

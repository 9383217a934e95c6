#pragma once
// Whole-file reading and the small file writers the pages and imports use.
#include <string>

#include "platform/result.h"

namespace tavlen::modpublic {

// The file's bytes as they are; a missing or unreadable file is an error naming it.
Result<std::string> ReadFileBytes(const std::string& path);

}  // namespace tavlen::modpublic

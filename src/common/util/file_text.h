#pragma once
// Whole-file reading and the small file writers the pages and imports use.
#include <string>

#include "platform/result.h"

namespace tavlen::common {

// The file's bytes as they are; a missing or unreadable file is an error naming it.
Result<std::string> ReadFileBytes(const std::string& path);

// The whole file <appPath>/<relativePath>, converted from GBK to UTF-8. A "\" in the relative
// path separates folders like "/". A missing or unreadable file is an error.
Result<std::string> ReadAppTextFile(const std::string& appPath, const std::string& relativePath);

// Appends text and CR LF to the file, creating it when missing. The text is written as given.
Status AppendLine(const std::string& path, const std::string& text);

// Replaces the file by the bytes FF FE and the text (UTF-8) as UTF-16LE.
Status SaveUnicodeTextFile(const std::string& path, const std::string& text);

}  // namespace tavlen::common

#pragma once
// The reader and writer of INI-style settings files (xhqset.ini, the update settings file):
// GBK text, lines ending in CR LF, one section that runs to the end of the file, entries
// "name=value" whose value is the rest of the line after the first "=". Names and values are
// UTF-8 here; names compare exactly (case-sensitive).
#include <string>

#include "platform/result.h"

namespace tavlen::common {

// The value of the first entry named key after the section's header; "" when the file, the
// section or the key is missing or the file cannot be read.
std::string IniRead(const std::string& path, const std::string& section, const std::string& key);

// Sets key to value: the first entry named key after the header is replaced, or the entry is
// appended as the last line when the section lacks it; a file without the section is left as it
// is. Every other line is kept byte for byte; every line ends in CR LF afterwards. The file is
// replaced at once (a new file in the same folder renamed over it), so it is never left half
// written. A missing file is an error and is not created; so is a value holding a line break.
Status IniWrite(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value);

}  // namespace tavlen::common

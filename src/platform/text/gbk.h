#pragma once
// GBK <-> UTF-8. The program works in UTF-8; GBK appears only at files and server texts.
#include <string>
#include <string_view>

namespace tavlen::platform::text {

// UTF-8 to GBK. A character GBK lacks (or an invalid UTF-8 byte) becomes "?".
std::string Utf8ToGbk(std::string_view utf8);

// GBK to UTF-8. An invalid GBK byte sequence becomes "?".
std::string GbkToUtf8(std::string_view gbk);

}  // namespace tavlen::platform::text

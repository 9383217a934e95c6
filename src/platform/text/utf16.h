#pragma once
// UTF-8 <-> UTF-16, and UTF-16 texts as little-endian bytes (two bytes a unit, low byte first).
#include <string>
#include <string_view>

namespace tavlen::platform::text {

// UTF-8 to UTF-16. Every invalid UTF-8 sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// UTF-16 to UTF-8. Every unpaired surrogate half becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// The units as bytes, low byte first: 2 bytes a unit.
std::string Utf16LeBytes(std::u16string_view utf16);

// Bytes read back as UTF-16LE units. An odd last byte becomes a unit of its own (high byte 0).
std::u16string FromUtf16LeBytes(std::string_view bytes);

}  // namespace tavlen::platform::text

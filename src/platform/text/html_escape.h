#pragma once
// Escaping of plain texts for written pages: element text, quoted attribute values and
// script string literals.
#include <string>
#include <string_view>

namespace tavlen::platform::text {

// Plain text as element content: & < > " ' become character references.
std::string HtmlEscape(std::string_view text);

// A value for an attribute, with its quotes: 'value' (escaped as HtmlEscape).
std::string QuoteAttr(std::string_view value);

// A single-quoted script string literal, safe inside an attribute of either quote and inside
// a script element: quotes, backslash, < > & and line breaks are written as \xNN / \uNNNN.
std::string JsQuoted(std::string_view text);

// A local file's path as a page address: every character that would end or change an address
// or its quoted attribute ("%", "#", "?", quotes, "<", ">", "&", "\\", blanks, controls) is
// percent-escaped; other characters, Chinese ones too, stay as written. Every address of a
// local file that a page names is built here.
std::string LocalAddress(std::string_view path);

}  // namespace tavlen::platform::text

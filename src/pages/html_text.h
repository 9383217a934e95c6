#pragma once
// The escaping helpers under the names page code uses.
#include "platform/text/html_escape.h"

namespace tavlen::pages {

using platform::text::HtmlEscape;
using platform::text::JsQuoted;
using platform::text::QuoteAttr;

}  // namespace tavlen::pages

#pragma once
// The escaping helpers under the names page code uses.
#include "platform/text/html_escape.h"

namespace tavlen::pages {

using text::HtmlEscape;
using text::JsQuoted;
using text::QuoteAttr;

}  // namespace tavlen::pages

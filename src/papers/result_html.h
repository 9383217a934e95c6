#pragma once
// Small text pieces of the result and score-history pages.
#include <string>
#include <string_view>

namespace tavlen::papers {

// A plain text as element content: & < > " ' become character references.
std::string ResultHtmlEscape(std::string_view text);

// The number with two decimals ("0.00"), '.' as the decimal point whatever the locale.
std::string FormatFixed2(double value);

// A file: URL of an absolute path, for links in written pages.
std::string FileUrl(std::string_view absolutePath);

}  // namespace tavlen::papers

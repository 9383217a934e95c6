#pragma once
// The maker's plain pages the program shows in its tabs: the home page and the two pages of the
// settings tab, with demo content.
#include <optional>
#include <string>

#include "http_listener.h"

namespace tavlen::standin {

// The page at a normalised path ("" is the home page), or nothing when the path is not a page.
std::optional<HttpReply> StaticPage(const std::string& path);

}  // namespace tavlen::standin

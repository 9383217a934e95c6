#pragma once
// Bank texts are HTML by design (and can be refreshed from the server), so before one goes
// into a page it passes an allow-list: formatting elements and harmless attributes stay, while
// script, frames, forms, event attributes, ids and names, and every address other than a
// relative path inside the program folder are dropped. Text between tags is left exactly as it
// was. Server HTML passes the same list. The time taken grows with the length of the input.
#include <string>
#include <string_view>

namespace tavlen::pages {

std::string SanitizeBankHtml(std::string_view html);

}  // namespace tavlen::pages

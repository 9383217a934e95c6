#pragma once
// The two information pages as HTML text: the related material, with an index of four entries
// a row and each entry under an anchor of its id, and the application guide, with the same
// index numbered by entry and a banner around its entries. Titles and plain contents are
// escaped; a related-material content that starts with "<!" is HTML and passes the same
// allow-list as bank texts.
#include <string>
#include <string_view>
#include <vector>

#include "shell/info_pages/info_entries.h"

namespace tavlen::shell {

// The related-material entries that are shown: a trimmed content longer than 3 characters.
bool CountsOnRelatedPage(const InfoEntry& entry);

// head: the page head (help/1.dat); appPath: the program folder holding help/imghelp.
std::string RelatedMaterialPage(std::string_view head, const std::string& appPath,
                                const std::vector<InfoEntry>& entries);
std::string GuidePage(std::string_view head, const std::string& appPath,
                      const std::vector<InfoEntry>& entries);

}  // namespace tavlen::shell

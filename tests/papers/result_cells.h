#pragma once
// The shown text of every table cell of a written page, row by row.
#include <string>
#include <vector>

#include "support/browser/html_document.h"

namespace tavlen::testing {

inline std::vector<std::vector<std::string>> TableCells(platform::browser::HtmlDocument& doc) {
    std::vector<std::vector<std::string>> rows;
    for (platform::browser::HtmlNode* tr : doc.Elements()) {
        if (!tr->IsElement("tr")) continue;
        rows.emplace_back();
        for (const auto& td : tr->children) {
            if (td->IsElement("td"))
                rows.back().push_back(platform::browser::HtmlDocument::Text(*td));
        }
    }
    return rows;
}

}  // namespace tavlen::testing

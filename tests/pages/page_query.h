#pragma once
// Small queries on a headless page for the page tests.
#include <string>
#include <vector>

#include "support/browser/headless_browser.h"

namespace tavlen::testing {

inline browser::HtmlNode* FirstElement(browser::HeadlessBrowser& page, const std::string& tag) {
    for (browser::HtmlNode* e : page.document().Elements())
        if (e->IsElement(tag)) return e;
    return nullptr;
}

inline std::vector<browser::HtmlNode*> AllElements(browser::HeadlessBrowser& page,
                                                   const std::string& tag) {
    std::vector<browser::HtmlNode*> out;
    for (browser::HtmlNode* e : page.document().Elements())
        if (e->IsElement(tag)) out.push_back(e);
    return out;
}

inline std::string Attr(browser::HtmlNode* e, const std::string& name) {
    return e ? e->AttributeOr(name, "<none>") : "<no element>";
}

inline std::string TextOf(browser::HtmlNode* e) {
    return e ? browser::HtmlDocument::Text(*e) : "<no element>";
}

}  // namespace tavlen::testing

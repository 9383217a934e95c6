/*
 * Finds elements of a headless page by tag and reads them with fixed texts for a missing element,
 * so a test can pass the result of FirstElement straight on and get a failed comparison instead of
 * a null dereference.
 */
#pragma once
// Small queries on a headless page for the page tests.
#include <string>
#include <vector>

#include "support/browser/headless_browser.h"

namespace tavlen::testing {

inline platform::browser::HtmlNode* FirstElement(platform::browser::HeadlessBrowser& page,
                                                 const std::string& tag) {
    for (platform::browser::HtmlNode* e : page.document().Elements())
        if (e->IsElement(tag)) return e;
    return nullptr;
}

inline std::vector<platform::browser::HtmlNode*> AllElements(
    platform::browser::HeadlessBrowser& page, const std::string& tag) {
    std::vector<platform::browser::HtmlNode*> out;
    for (platform::browser::HtmlNode* e : page.document().Elements())
        if (e->IsElement(tag)) out.push_back(e);
    return out;
}

inline std::string Attr(platform::browser::HtmlNode* e, const std::string& name) {
    return e ? e->AttributeOr(name, "<none>") : "<no element>";
}

inline std::string TextOf(platform::browser::HtmlNode* e) {
    return e ? platform::browser::HtmlDocument::Text(*e) : "<no element>";
}

}  // namespace tavlen::testing

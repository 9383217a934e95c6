/*
 * Lists the views that are still null, under the same names the throwing accessors use.
 */
#include "papers/test_views.h"

namespace tavlen::papers {

std::vector<std::string> TestViews::Missing() const {
    std::vector<std::string> missing;
    // const void* lets pointers to unrelated interfaces share one table.
    const std::pair<const void*, const char*> views[] = {
        {question, "question view"}, {handIn, "hand-in"},   {examWindows, "exam windows"},
        {paperTree, "paper tree"},   {track, "track view"}, {uploader, "record uploader"},
    };
    for (const auto& [view, name] : views)
        if (!view) missing.push_back(name);
    return missing;
}

}  // namespace tavlen::papers

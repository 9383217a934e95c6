/*
 * Decides whether a bank text has picture marks and splits it into text segments and picture file
 * names. The split works on a full-width copy, scans it from left to right for an opening bracket
 * and a closing ".gif]", and turns each name back to half-width. Text between accepted marks
 * gathers in pending until the next picture, which keeps segments and names in step.
 */
#include "pages/picture_marks.h"

#include "pages/full_width.h"
#include "platform/text/replace_all.h"

namespace tavlen::pages {
namespace {

// The full-width forms the split looks for.
constexpr std::string_view kOpen = "\xEF\xBC\xBB";  // ［
constexpr std::string_view kGifClose =
    "\xEF\xBC\x8E\xEF\xBD\x87\xEF\xBD\x89\xEF\xBD\x86\xEF\xBC\xBD";  // ．ｇｉｆ］
constexpr std::string_view kWideBr =
    "\xEF\xBC\x9C\xEF\xBD\x82\xEF\xBD\x92\xEF\xBC\x9E";  // ＜ｂｒ＞

// Breaks are inserted before the widening and come out of it in full-width characters; without
// this step they would show as text instead of breaking the line.
std::string NarrowBreaks(std::string_view segment) {
    return platform::text::ReplaceAll(segment, kWideBr, "<br>");
}

}  // namespace

bool HasPictureMarks(std::string_view text) {
    return text.find(".gif") != std::string_view::npos &&
           text.find('[') != std::string_view::npos && text.find(".gif]") != std::string_view::npos;
}

bool IsBarePictureName(std::string_view name) {
    return name.find_first_of("/\\:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

MarkupSplit SplitImageMarkup(std::string_view text) {
    MarkupSplit split;
    if (!HasPictureMarks(text)) {
        split.segments[0] = std::string(text);
        return split;
    }
    std::string prepared =
        platform::text::ReplaceAll(platform::text::ReplaceAll(text, "\n", "<br>"), "\r", "<br>");
    prepared = pages::ToFullWidth(prepared);

    std::string_view rest = prepared;
    std::string pending;  // text of the current segment already passed over (unsafe marks)
    // The struct starts with one empty segment; left in, it would shift every text one place from
    // its picture.
    split.segments.clear();
    while (static_cast<int>(split.imageNames.size()) < kMaxPicturesPerText) {
        size_t open = rest.find(kOpen);
        size_t close = rest.find(kGifClose);
        if (open == std::string_view::npos || close == std::string_view::npos) break;
        if (close < open) break;                 // the split cannot be made: the rest stays text
        // In "[note [a.gif]" the first bracket is ordinary text: the name is "a", and "[note "
        // stays in the segment.
        size_t last = rest.rfind(kOpen, close);  // the last "［" in front of the close opens
        std::string wideName(rest.substr(last + kOpen.size(), close - last - kOpen.size()));
        std::string name = pages::ToHalfWidth(wideName) + ".gif";
        size_t behind = close + kGifClose.size();
        // A refused mark is passed over whole, brackets included, and does not count toward the
        // picture limit.
        if (!IsBarePictureName(name)) {
            pending.append(rest.substr(0, behind));
            rest.remove_prefix(behind);
            continue;
        }
        pending.append(rest.substr(0, last));
        split.segments.push_back(NarrowBreaks(pending));
        split.imageNames.push_back(std::move(name));
        pending.clear();
        rest.remove_prefix(behind);
    }
    pending.append(rest);
    split.segments.push_back(NarrowBreaks(pending));
    return split;
}

}  // namespace tavlen::pages

/*
 * Cuts text in one pass; adjacent separators give empty pieces, so "a,,b" gives three.
 */
#include "platform/text/split_text.h"

namespace tavlen::platform::text {

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // For the last piece end is npos, and substr clamps the length.
        pieces.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

}  // namespace tavlen::platform::text

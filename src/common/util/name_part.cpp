/*
 * Walks from one "_" to the next, counting parts until part n is reached: in "a_b", 1 gives "b",
 * while 2 or a negative n ends at the message.
 */
#include "common/util/name_part.h"

namespace tavlen::common {

std::string GetNamePart(const std::string& text, int n, platform::ui::Prompt& prompt) {
    if (text.empty()) return "";
    std::size_t start = 0;
    for (int part = 0; n >= 0; ++part) {
        const auto end = text.find('_', start);
        if (part == n) return text.substr(start, end == std::string::npos ? end : end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    prompt.Message("下标越界[Tsplit]");
    return "";
}

}  // namespace tavlen::common

/*
 * Three text helpers that share no state: a byte scan for visible content, a name lookup that
 * ignores ASCII case, and a substring search that skips quoted stretches. The search converts its
 * arguments from UTF-8 to UTF-16, pairs up the quotes in one pass, then tests hit after hit
 * against the pairs.
 */
#include "common/util/text_search.h"

#include <algorithm>

#include "platform/text/utf16.h"

namespace tavlen::common {

bool HasTextContent(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char ch) {
        // Where char is signed, the bytes of non-ASCII UTF-8 are negative and would fail the
        // comparison with '~' without this cast.
        const auto c = static_cast<unsigned char>(ch);
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c > '~';
    });
}

bool IsFormLoaded(const std::vector<std::string>& loadedWindowNames, std::string_view name) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return std::any_of(loadedWindowNames.begin(), loadedWindowNames.end(),
                       [&](const std::string& loaded) {
                           // The four-iterator form also compares lengths, so a mere prefix is no
                           // match.
                           return std::equal(loaded.begin(), loaded.end(), name.begin(), name.end(),
                                             [&](char a, char b) { return lower(a) == lower(b); });
                       });
}

int InStrOutsideQuotes(int start, std::string_view text, std::string_view search,
                       std::string_view quote) {
    const std::u16string t = platform::text::Utf8ToUtf16(text);
    const std::u16string s = platform::text::Utf8ToUtf16(search);
    const std::u16string q = platform::text::Utf8ToUtf16(quote);
    const std::size_t from = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
    // from may equal the text's length: an empty search is still found there.
    if (from > t.size()) return 0;

    // Quoted stretches [open, close] from the start on.
    std::vector<std::pair<std::size_t, std::size_t>> stretches;
    if (!q.empty()) {
        std::size_t open = t.find(q, from);
        while (open != std::u16string::npos) {
            const std::size_t close = t.find(q, open + q.size());
            if (close == std::u16string::npos) break;
            stretches.emplace_back(open, close);
            open = t.find(q, close + q.size());
        }
    }
    const auto inside = [&](std::size_t pos) {
        // Only the start of a hit is tested, with both bounds exclusive. In a"b"c the stretch is
        // (1, 3): b at 2 is skipped, c at 4 gives 5.
        return std::any_of(stretches.begin(), stretches.end(),
                           [&](const auto& st) { return pos > st.first && pos < st.second; });
    };
    for (std::size_t pos = t.find(s, from); pos != std::u16string::npos; pos = t.find(s, pos + 1)) {
        if (!inside(pos)) return static_cast<int>(pos + 1);
    }
    return 0;
}

}  // namespace tavlen::common

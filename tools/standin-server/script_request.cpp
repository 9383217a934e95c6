/*
 * Decodes a script's query string into key and value pairs in UTF-8 and encodes replies as GBK.
 * The constructor does the whole parse, and a bad percent sequence ends it with ok() false,
 * keeping the pairs read before it.
 */
#include "script_request.h"

#include "platform/browser/ascii_case.h"
#include "platform/net/url_encoding.h"
#include "platform/text/gbk.h"

namespace tavlen::standin {

ScriptQuery::ScriptQuery(std::string_view raw) {
    size_t from = 0;
    while (from <= raw.size() && !raw.empty()) {
        size_t amp = raw.find('&', from);
        if (amp == std::string_view::npos) amp = raw.size();
        std::string pair(raw.substr(from, amp - from));
        for (char& ch : pair) {
            // Done before percent-decoding, so that an encoded plus, "%2B", stays a plus.
            if (ch == '+') ch = ' ';
        }
        // A pair without "=" becomes a key with an empty value, which Has finds although Get
        // returns "" for it.
        const size_t eq = pair.find('=');
        auto key = platform::net::PercentDecode(pair.substr(0, eq));
        auto value =
            platform::net::PercentDecode(eq == std::string::npos ? "" : pair.substr(eq + 1));
        if (!key || !value) {
            ok_ = false;
            return;
        }
        if (!pair.empty())
            pairs_.emplace_back(platform::text::GbkToUtf8(*key), platform::text::GbkToUtf8(*value));
        from = amp + 1;
    }
}

std::string ScriptQuery::Get(std::string_view key) const {
    for (const auto& [k, v] : pairs_) {
        if (platform::browser::AsciiEqualsIgnoreCase(k, key)) return v;
    }
    return "";
}

bool ScriptQuery::Has(std::string_view key) const {
    for (const auto& [k, v] : pairs_) {
        if (platform::browser::AsciiEqualsIgnoreCase(k, key)) return true;
    }
    return false;
}

HttpReply GbkReply(const std::string& utf8, const std::string& contentType) {
    return HttpReply{200, contentType + "; charset=gbk", platform::text::Utf8ToGbk(utf8), false};
}

}  // namespace tavlen::standin

/*
 * Cuts a reply into fields at each separator, keeping empty ones, and looks them up by index.
 */
#include "online/server_script/server_text_reply.h"

#include "platform/text/gbk.h"

namespace tavlen::online {

ServerTextReply ServerTextReply::FromText(std::string_view utf8) {
    ServerTextReply reply;
    // Drops the default empty field, which would otherwise stay as field 0 and shift the rest by
    // one.
    reply.fields_.clear();
    size_t from = 0;
    while (true) {
        const size_t at = utf8.find("*#", from);
        if (at == std::string_view::npos) {
            reply.fields_.emplace_back(utf8.substr(from));
            return reply;
        }
        reply.fields_.emplace_back(utf8.substr(from, at - from));
        from = at + 2;
    }
}

ServerTextReply ServerTextReply::FromGbkBody(std::string_view gbkBody) {
    return FromText(platform::text::GbkToUtf8(gbkBody));
}

// The static empty string keeps the returned reference valid for an index out of range.
const std::string& ServerTextReply::Field(std::size_t i) const {
    static const std::string none;
    return i < fields_.size() ? fields_[i] : none;
}

}  // namespace tavlen::online

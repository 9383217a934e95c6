/*
 * Builds the gateway's request URL and cuts its reply text into field names, rows and a count
 * text. One splitter serves reply elements, field names and row values, so empty pieces count the
 * same way in each. No state is kept between calls.
 */
#include "common/remote_sql/remote_sql_wire.h"

#include "platform/net/url_encoding.h"

namespace tavlen::common::remote {
namespace {

// n separators give n + 1 parts, empty ones included: "a|$||$|b" gives "a", "" and "b", and an
// empty text gives one empty part. The separator must not be empty, or the loop would never move
// on.
std::vector<std::string> SplitAll(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(from));
            return parts;
        }
        parts.emplace_back(text.substr(from, at - from));
        from = at + separator.size();
    }
}

}  // namespace

std::string BuildRemoteSqlUrl(const RemoteSqlRequest& r) {
    using platform::net::PercentEncodeGbk;
    std::string url = r.scriptUrl;
    url += '?';
    url += PercentEncodeGbk(r.mdbFile);
    url += ',';
    url += PercentEncodeGbk(r.dbPassword);
    url += "|$|Query|$|";
    url += PercentEncodeGbk(r.sql);
    url += kRowSeparator;
    url += std::to_string(r.start);
    url += kRowSeparator;
    url += std::to_string(r.recordsToFetch);
    url += kRowSeparator;
    url += PercentEncodeGbk(r.time);
    return url;
}

std::vector<std::string> SplitRow(std::string_view row) {
    return SplitAll(row, kRowSeparator);
}

Result<RemoteSqlReply> ParseRemoteSqlReply(std::string_view body) {
    if (body.empty()) return Error{"empty reply"};
    const std::vector<std::string> elements = SplitAll(body, kElementSeparator);
    const std::string& status = elements[0];
    if (status.compare(0, 5, "error") == 0) {
        // The server's message starts at the 7th character ("error:message").
        return Error{status.size() > 6 ? status.substr(6) : std::string("error")};
    }
    if (status != "success") return Error{"malformed reply"};
    if (elements.size() < 3) return Error{"malformed reply"};

    RemoteSqlReply reply;
    // Element 3 is kept before the rows are looked at, so a reply of four elements whose element 2
    // is empty still gives its count text.
    if (elements.size() > 3) reply.countText = elements[3];
    if (elements[2].empty()) return reply;  // no field names: only the count text
    reply.fieldNames = SplitAll(elements[2], ",");
    // Elements 3 .. last-1 are rows; the last is whatever follows the final separator.
    for (size_t i = 3; i + 1 < elements.size(); ++i) {
        // Empty values count: under three names "1|$||$|3" fits, "1|$|3" does not.
        if (SplitRow(elements[i]).size() != reply.fieldNames.size()) {
            ++reply.skippedRows;
            continue;
        }
        reply.rows.push_back(elements[i]);
    }
    return reply;
}

}  // namespace tavlen::common::remote

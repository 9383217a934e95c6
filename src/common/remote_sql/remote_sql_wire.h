#pragma once
// The remote SQL gateway's wire forms: the request URL and the reply text.
//
// Request: <ScriptUrl>?<MdbFile>,<DbPassWord>|$|Query|$|<SQL>|$|<start>|$|<RecordsTofetch>|$|<time>
// Each piece is percent-encoded as GBK bytes; the separators "?", ",", "|$|Query|$|" and "|$|"
// are sent as they are, so no value can cut the request.
//
// Reply (GBK): elements cut at "|vbcrlf|": 0 status ("success" or "error..."), 1 unused,
// 2 the field names joined by ",", 3 .. last-1 one row each (values joined by "|$|"),
// last ignored.
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tavlen::common::remote {

inline constexpr std::string_view kRowSeparator = "|$|";
inline constexpr std::string_view kElementSeparator = "|vbcrlf|";

struct RemoteSqlRequest {
    std::string scriptUrl;
    std::string mdbFile;
    std::string dbPassword;
    std::string sql;
    int start = 0;
    int recordsToFetch = 0;
    std::string time;  // local date and time text; makes every URL unique
};

std::string BuildRemoteSqlUrl(const RemoteSqlRequest& request);

struct RemoteSqlReply {
    std::vector<std::string> fieldNames;
    std::vector<std::string> rows;  // raw row texts, values joined by "|$|"
    std::string countText;          // element 3 ("" when the reply has no row)
    int skippedRows = 0;            // rows whose value count differs from the field count
};

// Parses a reply body already converted to UTF-8. An "error" status gives the server's
// message (from the 7th character); a status other than "success" or fewer than 3 elements
// gives an error. A row whose number of values differs from the number of field names is
// skipped (counted in skippedRows), never shifted into other columns.
Result<RemoteSqlReply> ParseRemoteSqlReply(std::string_view utf8Body);

// Cuts a row text at "|$|".
std::vector<std::string> SplitRow(std::string_view row);

}  // namespace tavlen::common::remote

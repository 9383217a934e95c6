#pragma once
// The two remote SQL gateways. A request carries
//   <MdbFile>,<DbPassWord>|$|Query|$|<SQL>|$|<start>|$|<RecordsTofetch>|$|<time>
// with each piece percent-encoded (GBK) and the separators raw. Only the statements this
// client sends are run (a whitelist of templates); their literals are bound as parameters.
#include <string>
#include <string_view>

#include "common/settings/edition_profile.h"
#include "platform/result.h"
#include "standin_state.h"
#include "standin_store.h"

namespace tavlen::standin {

enum class Gateway {
    Database,  // lmnet/tvsoftmdb/remotesql1.asp: accounts, study-time log, clock
    WorkCopy   // lmnet/tvsoftmdb/remotemdb1.asp: the server copy of the study records
};

struct GatewayRequest {
    std::string mdbFile;
    std::string password;
    std::string sql;  // UTF-8
    std::string start;
    std::string recordsToFetch;
    std::string time;
};

// Splits and decodes the raw query part of a gateway URL.
Result<GatewayRequest> ParseGatewayQuery(std::string_view rawQuery);

// Runs the request and returns the reply text (UTF-8): "success|vbcrlf|..." or "error:...".
std::string RunGateway(Gateway gateway, const GatewayRequest& request, StandinStore& store,
                       const StandinState& state, const common::EditionProfile& edition);

}  // namespace tavlen::standin

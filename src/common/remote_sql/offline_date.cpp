/*
 * Turns the server clock into text and hands it to the statement of the same name in remote, whose
 * Status goes back unchanged.
 */
#include "common/remote_sql/offline_date.h"

#include "common/remote_sql/remote_statements.h"
#include "common/remote_sql/server_date.h"

namespace tavlen::common {

Status SetOfflineDate(classSql& serverSql, const ServerClock& serverClock,
                      const std::string& card) {
    const std::string now = GetServerDate(serverClock);
    if (now.empty()) return Error{"no server time: the offline date was not written"};
    return remote::SetOfflineDate(serverSql, card, now);
}

}  // namespace tavlen::common

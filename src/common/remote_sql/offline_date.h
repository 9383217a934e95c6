#pragma once
// The offline date of the card on the server, written at shut-down.
#include <string>

#include "common/remote_sql/class_sql.h"
#include "common/remote_sql/server_clock.h"
#include "platform/result.h"

namespace tavlen::common {

// Sets 离线日期 of the card's userb row to the server's time now. Without a server time (the
// clock was never read) nothing is written, and the Status says so: an empty date would
// overwrite the last good one.
Status SetOfflineDate(classSql& serverSql, const ServerClock& serverClock, const std::string& card);

}  // namespace tavlen::common

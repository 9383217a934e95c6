#pragma once
// The server clock as the program reads it.
#include <string>

#include "common/remote_sql/server_clock.h"

namespace tavlen::common {

// The server's date and time now, "YYYY-MM-DD HH:MM:SS", estimated from the server clock's
// offset without a request; "" while no reading was ever taken.
std::string GetServerDate(const ServerClock& serverClock);

}  // namespace tavlen::common

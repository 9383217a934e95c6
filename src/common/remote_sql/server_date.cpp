/*
 * Formats the server clock's optional current time as text, mapping an absent value to an empty
 * string.
 */
#include "common/remote_sql/server_date.h"

namespace tavlen::common {

std::string GetServerDate(const ServerClock& serverClock) {
    const auto now = serverClock.Now();
    return now ? common::Format(*now) : std::string();
}

}  // namespace tavlen::common

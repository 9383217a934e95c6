#include "common/remote_sql/server_date.h"

namespace tavlen::modpublic {

std::string GetServerDate(const ServerClock& serverClock) {
    const auto now = serverClock.Now();
    return now ? DateTimeText::Format(*now) : std::string();
}

}  // namespace tavlen::modpublic

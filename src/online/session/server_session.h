#pragma once
// The server chosen at login and the signed-in card's encoded password, kept for the run.
#include <string>

namespace tavlen::online {

struct ServerSession {
    std::string serverBaseUrl;     // ServerBaseUrl: ends in "/"; every script request's base
    bool serverReachable = false;  // ServerReachable
    std::string encodedPassword;   // EncodedPassword: jmjm.JmEn of the password, trimmed
};

}  // namespace tavlen::online

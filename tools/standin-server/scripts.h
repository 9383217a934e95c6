#pragma once
// The stand-in's table of server scripts: each path with its handler and what it answers
// while told to fail. Adding a script is one entry and one function.
#include <functional>
#include <string>
#include <vector>

#include "http_listener.h"
#include "script_request.h"

namespace tavlen::standin {

struct Script {
    std::string path;  // under the server root, lower case, e.g. "lmnet/login.asp"
    std::function<HttpReply(ScriptContext&, const HttpRequest&)> handle;
    std::string errorBody;      // the reply of the "error" failure (UTF-8)
    std::string malformedBody;  // the reply of the "malformed" failure (UTF-8)
};

const std::vector<Script>& Scripts();

// Dispatches a request: the control endpoint, a script (with its failure applied) or 404.
// Control requests (loopback only, like the whole server):
//   /__standin/failure?script=<path>&mode=<none|refuse|stall|delay|error|malformed|status|lose>&value=<n>
//                     [&after=<n>]   the first n requests of the script are answered normally
//   /__standin/version?table=<tkb7|tklrzb|ytb>&id=<n>&stamp=<text>[&stem=<text>]
//                                    gives one question of the server's bank a newer version
//   /__standin/clear                         every script answers normally again
//   /__standin/clock?time=YYYY-MM-DD%20HH:MM:SS  or  /__standin/clock?offset=<seconds>
//   /__standin/clock?text=<what the clock statement answers, as it stands>
HttpReply HandleRequest(ScriptContext& context, const HttpRequest& request);

}  // namespace tavlen::standin

#pragma once
// The stand-in's table of server scripts: each path with its handler and what it answers
// while told to fail. Adding a script is one entry and one function.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings/edition_profile.h"
#include "http_listener.h"
#include "standin_state.h"
#include "standin_store.h"

namespace tavlen::standin {

struct ScriptContext {
    StandinStore& store;
    StandinState& state;
    const EditionProfile& edition;
};

// The decoded query of a script request: keys compared without letter case, values
// converted from GBK.
class ScriptQuery {
  public:
    // nullopt-like failure: ok() false for a malformed percent sequence.
    explicit ScriptQuery(std::string_view rawQuery);
    bool ok() const { return ok_; }
    // The value of the first pair with that key; "" when absent.
    std::string Get(std::string_view key) const;
    bool Has(std::string_view key) const;

  private:
    bool ok_ = true;
    std::vector<std::pair<std::string, std::string>> pairs_;
};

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
//   /__standin/clear                         every script answers normally again
//   /__standin/clock?time=YYYY-MM-DD%20HH:MM:SS  or  /__standin/clock?offset=<seconds>
//   /__standin/clock?text=<what the clock statement answers, as it stands>
HttpReply HandleRequest(ScriptContext& context, const HttpRequest& request);

// A reply whose UTF-8 text is sent as GBK.
HttpReply GbkReply(const std::string& utf8, const std::string& contentType = "text/plain");

}  // namespace tavlen::standin

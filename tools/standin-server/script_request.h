#pragma once
// What every server script of the stand-in works with: the server's store, state and edition,
// the decoded query of the request, and the GBK reply.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/settings/edition_profile.h"
#include "http_listener.h"
#include "standin_state.h"
#include "standin_store.h"

namespace tavlen::standin {

struct ScriptContext {
    StandinStore& store;
    StandinState& state;
    const common::EditionProfile& edition;
    std::string seedDir;  // the seed folder; its update/ folder holds the update files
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

// A reply whose UTF-8 text is sent as GBK.
HttpReply GbkReply(const std::string& utf8, const std::string& contentType = "text/plain");

}  // namespace tavlen::standin

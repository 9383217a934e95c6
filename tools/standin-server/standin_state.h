#pragma once
// What the stand-in is told at run time: a failure per script and its clock. Shared by the
// connection threads, so every access is locked.
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/result.h"

namespace tavlen::standin {

enum class FailureMode { None, Refuse, Stall, Error, Malformed, HttpStatus };

struct Failure {
    FailureMode mode = FailureMode::None;
    int value = 0;  // Stall: seconds; HttpStatus: the status sent with the usual body
    int after = 0;  // requests of the script answered normally before the failure begins
};

// "none", "refuse", "stall", "error", "malformed", "status"; nullopt for another name.
std::optional<FailureMode> ParseFailureMode(const std::string& name);

class StandinState {
  public:
    // script: a path under the server root ("lmnet/login.asp"), compared without letter case;
    // "*" for every script.
    void SetFailure(const std::string& script, Failure failure);
    void ClearFailures();
    // The failure set for the script (or for "*"); mode None when there is none.
    Failure FailureFor(const std::string& script) const;
    // The failure that applies to the request arriving now: as FailureFor, but mode None while
    // the failure's "after" count runs down (each call counts one request).
    Failure TakeFailure(const std::string& script);

    void SetFixedClock(std::chrono::system_clock::time_point t);
    void SetClockOffset(std::chrono::seconds offset);
    // The server clock now.
    std::chrono::system_clock::time_point Now() const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, Failure> failures_;
    std::optional<std::chrono::system_clock::time_point> fixed_;
    std::chrono::seconds offset_{0};
};

// Lower-cases ASCII letters and drops a leading "/".
std::string NormalizeScriptPath(std::string path);

}  // namespace tavlen::standin

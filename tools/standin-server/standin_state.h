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

// Delay answers normally after a wait; LoseReply does the script's work, then closes the
// connection without a reply (a reply lost on the way).
enum class FailureMode { None, Refuse, Stall, Delay, Error, Malformed, HttpStatus, LoseReply };

struct Failure {
    FailureMode mode = FailureMode::None;
    int value = 0;  // Stall: seconds; Delay: milliseconds; HttpStatus: the status sent
    int after = 0;  // requests of the script answered normally before the failure begins
};

// "none", "refuse", "stall", "delay", "error", "malformed", "status", "lose"; nullopt for
// another name.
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
    // A text that the clock statement answers as it stands (any form, even an unreadable one),
    // until the clock is set again.
    void SetClockText(std::string text);
    // The server clock now.
    std::chrono::system_clock::time_point Now() const;
    // What the clock statement answers: the clock text when one is set, else Now() formatted.
    std::string ClockText() const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, Failure> failures_;
    std::optional<std::chrono::system_clock::time_point> fixed_;
    std::chrono::seconds offset_{0};
    std::optional<std::string> clockText_;
};

// Lower-cases ASCII letters and drops a leading "/".
std::string NormalizeScriptPath(std::string path);

}  // namespace tavlen::standin

/*
 * Holds the failures and the clock settings behind one mutex. Failures are stored under the
 * normalised script path, and a lookup that finds no entry falls back to the one for "*". For the
 * clock statement a set text wins over a fixed time, and a fixed time over the system clock plus
 * offset.
 */
#include "standin_state.h"

#include <cctype>

#include "common/util/date_time_text.h"

namespace tavlen::standin {

std::optional<FailureMode> ParseFailureMode(const std::string& name) {
    if (name == "none") return FailureMode::None;
    if (name == "refuse") return FailureMode::Refuse;
    if (name == "stall") return FailureMode::Stall;
    if (name == "delay") return FailureMode::Delay;
    if (name == "lose") return FailureMode::LoseReply;
    if (name == "error") return FailureMode::Error;
    if (name == "malformed") return FailureMode::Malformed;
    if (name == "status") return FailureMode::HttpStatus;
    return std::nullopt;
}

// Drops every leading slash, not just one: "//LMNET/Login.asp" becomes "lmnet/login.asp".
std::string NormalizeScriptPath(std::string path) {
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return path;
}

void StandinState::SetFailure(const std::string& script, Failure failure) {
    std::lock_guard lock(mutex_);
    const std::string key = NormalizeScriptPath(script);
    // None removes the script's own entry instead of storing it, so a failure set for "*" applies
    // to the script again.
    if (failure.mode == FailureMode::None) {
        failures_.erase(key);
    } else {
        failures_[key] = failure;
    }
}

void StandinState::ClearFailures() {
    std::lock_guard lock(mutex_);
    failures_.clear();
}

// Reads without counting, so it reports a failure even while its "after" count is still running.
Failure StandinState::FailureFor(const std::string& script) const {
    std::lock_guard lock(mutex_);
    auto it = failures_.find(NormalizeScriptPath(script));
    if (it == failures_.end()) it = failures_.find("*");
    return it == failures_.end() ? Failure{} : it->second;
}

Failure StandinState::TakeFailure(const std::string& script) {
    std::lock_guard lock(mutex_);
    auto it = failures_.find(NormalizeScriptPath(script));
    if (it == failures_.end()) it = failures_.find("*");
    if (it == failures_.end()) return Failure{};
    // With after = 2 the first two calls return None and the third and later ones the failure.
    // Under "*" the count is shared by the scripts that have no entry of their own.
    if (it->second.after > 0) {
        --it->second.after;
        return Failure{};
    }
    return it->second;
}

void StandinState::SetFixedClock(std::chrono::system_clock::time_point t) {
    std::lock_guard lock(mutex_);
    // A fixed time stands still until the clock is set again.
    fixed_ = t;
    offset_ = std::chrono::seconds(0);
    clockText_.reset();
}

void StandinState::SetClockOffset(std::chrono::seconds offset) {
    std::lock_guard lock(mutex_);
    fixed_.reset();
    offset_ = offset;
    clockText_.reset();
}

void StandinState::SetClockText(std::string text) {
    std::lock_guard lock(mutex_);
    // Leaves the fixed time and the offset alone, so Now() does not change.
    clockText_ = std::move(text);
}

std::chrono::system_clock::time_point StandinState::Now() const {
    std::lock_guard lock(mutex_);
    if (fixed_) return *fixed_;
    return std::chrono::system_clock::now() + offset_;
}

std::string StandinState::ClockText() const {
    {
        // The inner block releases the mutex before Now() locks it again; std::mutex is not
        // recursive, so holding it would deadlock.
        std::lock_guard lock(mutex_);
        if (clockText_) return *clockText_;
    }
    return common::Format(Now());
}

}  // namespace tavlen::standin

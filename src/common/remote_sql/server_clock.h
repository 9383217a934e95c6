#pragma once
// The server clock, kept as an offset to the local monotonic clock. A reading of the server's
// "select getdate()" measures the offset; the server's time is then answered at once, without
// a request. tick() refreshes the offset in the background with an asynchronous GET, so no
// caller ever waits on the network for the time.
//
// A reading is taken unless it is unreadable, before the year 2000, or moves the server's time
// back by more than a minute; such a move is taken only when the next reading agrees with it
// (a server whose clock was set back is followed, a single bad reply is not).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "common/remote_sql/class_sql.h"
#include "common/util/date_time_text.h"
#include "platform/net/http_client.h"
#include "platform/result.h"
#include "platform/ui/clock.h"

namespace tavlen::common {

class ServerClock {
  public:
    // What became of one reading.
    enum class Reading {
        Taken,       // the offset follows it
        Failed,      // the request failed or the reply had no date
        Unreadable,  // the date text is in no known form
        TooEarly,    // before 2000-01-01
        HeldBack     // more than a minute back: waits for the next reading to agree
    };

    // Reads through the gateway that serverSql points at (ServerSql, configured at login);
    // its settings are copied at every reading.
    ServerClock(const classSql& serverSql, const platform::ui::Clock& clock);

    // The server's time now, estimated from the last reading taken; nullopt before any.
    std::optional<common::LocalTime> Now() const;

    // One step of the background refresh, never waiting: takes the reply of the reading under
    // way once it has come, and starts the next reading when one is due (at once before the
    // first reading was taken; then every refreshInterval, or retryInterval after a reading
    // that was not taken; at once when the wall clock moved apart from the monotonic clock,
    // which stands still while the machine sleeps).
    void tick();
    // True while a reading is under way.
    bool Pending() const { return request_.state() == platform::net::AsyncGet::State::Pending; }

    // Reads the server clock now and waits for the reply: for the login, which waits on the
    // server anyway. The Status is an error unless the reading was taken.
    Status ReadNow();

    // The outcome of the last reading that completed.
    Reading LastReading() const { return lastReading_; }

    void SetRefreshInterval(std::chrono::milliseconds t) { refreshMs_ = t.count(); }
    void SetRetryInterval(std::chrono::milliseconds t) { retryMs_ = t.count(); }

  private:
    // Copies ServerSql's gateway settings into the reader.
    void SyncSettings();
    // Judges the reply kept by the reader, read between sentMs and receivedMs.
    Reading Take(const Status& replied, std::int64_t sentMs, std::int64_t receivedMs);

    const classSql& serverSql_;
    const platform::ui::Clock& clock_;
    classSql reader_;
    platform::net::AsyncGet request_;
    std::optional<std::int64_t> offsetMs_;    // server ms minus monotonic ms
    std::optional<std::int64_t> heldBackMs_;  // the offset of a held-back reading
    std::int64_t sentMs_ = 0;
    std::int64_t nextDueMs_ = 0;
    bool started_ = false;
    std::optional<std::int64_t> wallMinusMonotonicMs_;  // at the last tick
    bool readAgain_ = false;  // the machine slept (or the wall clock was set) since the reading
    Reading lastReading_ = Reading::Failed;
    std::int64_t refreshMs_ = 60'000;
    std::int64_t retryMs_ = 5'000;
};

}  // namespace tavlen::common

/*
 * Measures how far the server's clock stands from the local monotonic clock and answers the time
 * from that offset. tick and ReadNow both send the date statement, one asynchronously and one
 * waiting, and both pass the reply to Take, the one place that changes the offset. Until Take
 * accepts a first reading, Now has nothing to give; a refused reading leaves the earlier offset in
 * use.
 */
#include "common/remote_sql/server_clock.h"

#include <cstdlib>

#include "common/remote_sql/remote_statements.h"

namespace tavlen::common {
namespace {

using namespace std::chrono;

// A move back by more than this waits for a second reading.
constexpr std::int64_t kBackwardLimitMs = 60'000;
// Two readings agree when their offsets differ by no more than this (the server writes whole
// seconds, and the reply's delay varies).
constexpr std::int64_t kAgreementMs = 5'000;

}  // namespace

// reader_ is a classSql of its own, so a background reading does not overwrite the reply that
// users of serverSql are still reading.
ServerClock::ServerClock(const classSql& serverSql, const platform::ui::Clock& clock)
    : serverSql_(serverSql),
      clock_(clock),
      reader_(serverSql.http(), clock),
      request_(serverSql.http().options()) {}

std::optional<common::LocalTime> ServerClock::Now() const {
    if (!offsetMs_) return std::nullopt;
    const std::int64_t serverMs = clock_.MonotonicMs() + *offsetMs_;
    return common::LocalTime{floor<seconds>(milliseconds{serverMs})};
}

void ServerClock::SyncSettings() {
    reader_.SetScriptUrl(serverSql_.ScriptUrl());
    reader_.SetMdbFile(serverSql_.MdbFile());
    reader_.SetDbPassWord(serverSql_.DbPassWord());
    reader_.SetRecordsTofetch(serverSql_.RecordsTofetch());
}

void ServerClock::tick() {
    const std::int64_t now = clock_.MonotonicMs();
    // The monotonic clock stands still while the machine sleeps; the wall clock does not. When
    // the two part, the offset is stale: read again at once.
    const std::int64_t wallMs =
        duration_cast<milliseconds>(clock_.Now().time_since_epoch()).count() - now;
    // Compared with the previous tick: ten minutes of sleep part the clocks by 600000 ms, over the
    // 5000 ms limit, while small adjustments pass.
    if (wallMinusMonotonicMs_ && std::llabs(wallMs - *wallMinusMonotonicMs_) > kAgreementMs)
        readAgain_ = true;
    wallMinusMonotonicMs_ = wallMs;

    switch (request_.state()) {
        case platform::net::AsyncGet::State::Pending:
            return;
        case platform::net::AsyncGet::State::Done: {
            const auto response = request_.Poll();
            request_.Cancel();
            lastReading_ = Take(reader_.TakeResponse(*response), sentMs_, now);
            nextDueMs_ = now + (lastReading_ == Reading::Taken ? refreshMs_ : retryMs_);
            // A jump seen while the request was under way makes this reading doubtful, so the next
            // one starts in the same tick.
            if (!readAgain_) return;
            break;
        }
        case platform::net::AsyncGet::State::Idle:
            break;
    }
    if (started_ && now < nextDueMs_ && !readAgain_) return;
    started_ = true;
    readAgain_ = false;
    SyncSettings();
    sentMs_ = now;
    request_.Start(reader_.BuildRequestUrl(remote::ServerDateStatement()));
}

Status ServerClock::ReadNow() {
    SyncSettings();
    const std::int64_t sent = clock_.MonotonicMs();
    const Status replied = reader_.ExecuteQuery(remote::ServerDateStatement());
    lastReading_ = Take(replied, sent, clock_.MonotonicMs());
    switch (lastReading_) {
        case Reading::Taken:
            return Status::Ok();
        case Reading::Failed:
            return replied.ok() ? Status(Error{"the server sent no date"}) : replied;
        case Reading::Unreadable:
            return Error{"the server's date cannot be read: " + reader_.GetCount()};
        case Reading::TooEarly:
            return Error{"the server's date is before 2000: " + reader_.GetCount()};
        case Reading::HeldBack:
            return Error{"the server's date moved back; waiting for the next reading"};
    }
    return Error{"the server's date was not taken"};
}

ServerClock::Reading ServerClock::Take(const Status& replied, std::int64_t sentMs,
                                       std::int64_t receivedMs) {
    if (!replied.ok() || reader_.GetCount().empty()) return Reading::Failed;
    const auto t = common::Parse(reader_.GetCount());
    if (!t) return Reading::Unreadable;
    if (*t < *common::Make(2000, 1, 1)) return Reading::TooEarly;
    // The server read its clock somewhere between sending and receiving: take the middle.
    const std::int64_t middleMs = sentMs + (receivedMs - sentMs) / 2;
    // A request sent at 1000 and answered at 1400 counts as read at 1200, so the delay adds an
    // error of at most 200 ms.
    const std::int64_t offset = t->time_since_epoch().count() * 1000 - middleMs;
    // A first reading has nothing to compare with and is not held. Later, an offset 90000 ms lower
    // is held; if the next is within 5000 ms of the held one, it is taken.
    if (offsetMs_ && offset < *offsetMs_ - kBackwardLimitMs) {
        const bool confirmed = heldBackMs_ && std::llabs(offset - *heldBackMs_) <= kAgreementMs;
        if (!confirmed) {
            heldBackMs_ = offset;
            return Reading::HeldBack;
        }
    }
    offsetMs_ = offset;
    // A taken reading ends the wait, so an old held offset cannot confirm a later move back.
    heldBackMs_.reset();
    return Reading::Taken;
}

}  // namespace tavlen::common

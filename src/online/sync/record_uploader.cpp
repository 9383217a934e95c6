/*
 * Uploads waiting questions one at a time, as a small state machine stepped by tick(). A set
 * chosen_ means a question is picked; a set sending_ means its rows are read and its requests
 * belong to job_. Finish empties both and records the outcome. The worker hands its result back
 * through the Sending object, which tick() reads only after job_.Finished().
 */
#include "online/sync/record_uploader.h"

#include <vector>

#include "platform/net/waiter.h"

namespace tavlen::online {
namespace {

// The wall clock as it was when an upload was sent: the requests' time values.
class FixedClock : public platform::ui::Clock {
  public:
    // Both values are copied on construction, so the worker thread does not touch the window's
    // clock.
    explicit FixedClock(const platform::ui::Clock& clock)
        : ms_(clock.MonotonicMs()), now_(clock.Now()) {}
    std::int64_t MonotonicMs() const override { return ms_; }
    std::chrono::system_clock::time_point Now() const override { return now_; }

  private:
    std::int64_t ms_;
    std::chrono::system_clock::time_point now_;
};

}  // namespace

void RecordUploader::SetMainWindowStartTime() {
    startMs_ = ctx_.clock.MonotonicMs();
    // A slot left from an earlier count would block the same slot of the new one: with 40 kept
    // here, the new count's second 40 would be skipped.
    lastSlot_ = 0;
}

void RecordUploader::tick() {
    if (chosen_) {
        if (sending_) {
            // A tick while the requests are under way is skipped.
            if (!job_.Finished()) return;
            // Copied because Finish destroys sending_, and the result with it. An error from
            // clearing the marks is treated like a failed upload.
            const Status sent = sending_->result;
            Finish(sent ? online::ClearUploadMarks(ctx_.work(), sending_->card, chosen_->first,
                                                   chosen_->second, sending_->rows)
                        : sent);
        } else if (ctx_.clock.MonotonicMs() - chosenMs_ >= kSendDelayMs) {
            Send();
            return;
        } else {
            return;
        }
    }
    if (!enabled_ || !startMs_ || ctx_.session.cardNumber.empty()) return;
    const std::int64_t seconds = (ctx_.clock.MonotonicMs() - *startMs_) / 1000;
    // For example, 40000 to 40999 ms all give 40, and lastSlot_ lets only the first tick in that
    // second pass. A slot whose second goes by without a tick is not made up for.
    if (seconds <= 0 || seconds % kSlotSeconds != 0 || seconds == lastSlot_) return;
    lastSlot_ = seconds;

    const auto read = online::PendingQuestions(ctx_.work(), ctx_.session.cardNumber);
    if (!read) {
        // Tried again at the next slot.
        ctx_.log.Write("pending records unreadable", read.error());
        return;
    }
    const std::vector<online::QuestionKey>& pending = *read;
    if (pending.empty()) {
        enabled_ = false;
        failed_.clear();
        return;
    }
    // A question that failed waits behind the others, so one bad question blocks none.
    auto chosen = pending.front();
    for (const auto& q : pending) {
        if (!failed_.count(q)) {
            chosen = q;
            break;
        }
    }
    // The choice is a failed one only when every pending question has failed; forgetting the
    // failures then starts a new round. If A and B keep failing, the order is A, B, A, B.
    if (failed_.count(chosen)) failed_.clear();
    chosen_ = chosen;
    chosenMs_ = ctx_.clock.MonotonicMs();
}

void RecordUploader::Send() {
    const std::string& card = ctx_.session.cardNumber;
    auto rows = online::ReadUploadRows(ctx_.work(), card, chosen_->first, chosen_->second);
    if (!rows) {
        Finish(Error{rows.error()});
        return;
    }
    // The card is stored with the rows, so the marks are later cleared for the card that was sent,
    // whatever the session holds by then.
    sending_ = std::make_unique<Sending>(Sending{std::move(*rows), card});
    const common::classSql& from = serverWorkSql_;
    // The settings are captured by value and the worker builds its own client and classSql, so
    // serverWorkSql_ stays with the window thread. The raw pointer s holds because sending_ is
    // reset only after the job has finished, and job_, declared after it, is destroyed first.
    job_.Start([s = sending_.get(), key = *chosen_, options = from.http().options(),
                clock = FixedClock(from.clock()), scriptUrl = from.ScriptUrl(),
                mdbFile = from.MdbFile(), password = from.DbPassWord(),
                fetch = from.RecordsTofetch()](const std::atomic<bool>& stop) {
        platform::net::InlineWaiter here;  // already off the window thread
        platform::net::HttpOptions cancellable = options;
        cancellable.cancel = &stop;
        platform::net::HttpClient http(here, cancellable);
        common::classSql sql(http, clock);
        sql.SetScriptUrl(scriptUrl);
        sql.SetMdbFile(mdbFile);
        sql.SetDbPassWord(password);
        sql.SetRecordsTofetch(fetch);
        s->result = online::SendUploadRows(sql, s->rows, s->card, key.first, key.second);
    });
}

void RecordUploader::Finish(const Status& s) {
    // Copied before the reset, since the key is still needed for failed_ and the log.
    const online::QuestionKey chosen = *chosen_;
    chosen_.reset();
    sending_.reset();
    if (s) {
        failed_.erase(chosen);
        lastError_.clear();
    } else {
        failed_.insert(chosen);
        lastError_ = s.error();
        // Kept for a later slot; the user is not interrupted.
        ctx_.log.Write("record upload of " + chosen.first + " " + chosen.second, s.error());
    }
}

}  // namespace tavlen::online

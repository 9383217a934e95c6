#include "online/sync/record_uploader.h"

#include <vector>

#include "common/util/wait_seconds.h"

namespace tavlen::online {

void RecordUploader::SetMainWindowStartTime() {
    startMs_ = ctx_.clock.MonotonicMs();
    lastSlot_ = 0;
}

void RecordUploader::tick() {
    // A tick during the upload's own wait never starts a second upload.
    if (!enabled_ || uploading_ || !startMs_ || ctx_.session.cardNumber.empty()) return;
    const std::int64_t seconds = (ctx_.clock.MonotonicMs() - *startMs_) / 1000;
    if (seconds <= 0 || seconds % kSlotSeconds != 0 || seconds == lastSlot_) return;
    lastSlot_ = seconds;

    const auto read = modcommon::PendingQuestions(ctx_.work(), ctx_.session.cardNumber);
    if (!read) {
        // Tried again at the next slot.
        ctx_.log.Write("pending records unreadable", read.error());
        return;
    }
    const std::vector<modcommon::QuestionKey>& pending = *read;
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
    if (failed_.count(chosen)) failed_.clear();

    uploading_ = true;
    modpublic::WaitSeconds(1, ctx_.clock, pump_);
    const Status s =
        modcommon::UploadQuestionRecord(ctx_, serverWorkSql_, chosen.first, chosen.second);
    uploading_ = false;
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

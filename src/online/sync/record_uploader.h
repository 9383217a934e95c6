#pragma once
// RecordUploader (Timer5): a one-second tick that, at every whole multiple of 40 seconds after
// MainWindowStartTime, uploads one question whose study records wait for upload. It switches
// itself off when none waits and is switched on again when a question is marked. A failed
// upload keeps its marks and is tried again at a later slot, after the other waiting questions.
//
// The upload never holds up the window: the question's rows are read on the window thread a
// second after its slot, the requests run on a thread of their own, and a later tick clears the
// marks. Ticks that come while the requests are under way do nothing else.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "common/remote_sql/class_sql.h"
#include "online/sync/record_upload.h"
#include "papers/papers_context.h"
#include "papers/test_views.h"
#include "platform/net/background_job.h"

namespace tavlen::online {

class RecordUploader : public papers::RecordUploaderSwitch {
  public:
    static constexpr int kSlotSeconds = 40;
    static constexpr int kSendDelayMs = 1000;  // from the slot to the requests

    RecordUploader(papers::PapersContext& ctx, common::classSql& serverWorkSql)
        : ctx_(ctx), serverWorkSql_(serverWorkSql) {}

    // MainWindowStartTime: now, at the end of the main window's load. Until it is set, and
    // after it is cleared, a tick does nothing.
    void SetMainWindowStartTime();
    void ClearMainWindowStartTime() { startMs_.reset(); }

    void SwitchOn() override { enabled_ = true; }
    bool enabled() const { return enabled_; }

    void tick();
    // An upload is chosen and not yet taken in by a tick (waiting for its second, or its
    // requests under way).
    bool busy() const { return chosen_.has_value(); }

    // The error of the last failed upload; "" after a success.
    const std::string& lastError() const { return lastError_; }

  private:
    // The requests of one upload, sent off the window thread.
    struct Sending {
        online::UploadRows rows;
        std::string card;
        Status result = Status::Ok();
    };
    void Send();
    // Takes the outcome of a finished upload in.
    void Finish(const Status& sent);

    papers::PapersContext& ctx_;
    common::classSql& serverWorkSql_;
    std::optional<std::int64_t> startMs_;
    bool enabled_ = true;  // runs from the main window's load
    std::int64_t lastSlot_ = 0;
    std::optional<online::QuestionKey> chosen_;  // the upload under way
    std::int64_t chosenMs_ = 0;
    std::set<online::QuestionKey> failed_;  // questions whose last upload failed
    std::string lastError_;
    std::unique_ptr<Sending> sending_;  // outlives the job that writes it
    platform::net::BackgroundJob job_;
};

}  // namespace tavlen::online

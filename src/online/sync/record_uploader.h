#pragma once
// RecordUploader (Timer5): a one-second tick that, at every whole multiple of 40 seconds after
// MainWindowStartTime, uploads one question whose study records wait for upload. It switches
// itself off when none waits and is switched on again when a question is marked. A failed
// upload keeps its marks and is tried again at a later slot, after the other waiting questions.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "common/remote_sql/class_sql.h"
#include "online/sync/record_upload.h"
#include "papers/papers_context.h"
#include "papers/test_views.h"
#include "platform/ui/event_pump.h"

namespace tavlen::online {

class RecordUploader : public papers::RecordUploaderSwitch {
  public:
    static constexpr int kSlotSeconds = 40;

    RecordUploader(papers::PapersContext& ctx, classSql& serverWorkSql, ui::EventPump& pump)
        : ctx_(ctx), serverWorkSql_(serverWorkSql), pump_(pump) {}

    // MainWindowStartTime: now, at the end of the main window's load. Until it is set, and
    // after it is cleared, a tick does nothing.
    void SetMainWindowStartTime();
    void ClearMainWindowStartTime() { startMs_.reset(); }

    void SwitchOn() override { enabled_ = true; }
    bool enabled() const { return enabled_; }

    void tick();

    // The error of the last failed upload; "" after a success.
    const std::string& lastError() const { return lastError_; }

  private:
    papers::PapersContext& ctx_;
    classSql& serverWorkSql_;
    ui::EventPump& pump_;
    std::optional<std::int64_t> startMs_;
    bool enabled_ = true;  // runs from the main window's load
    bool uploading_ = false;
    std::int64_t lastSlot_ = 0;
    std::set<modcommon::QuestionKey> failed_;  // questions whose last upload failed
    std::string lastError_;
};

}  // namespace tavlen::online

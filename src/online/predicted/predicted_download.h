#pragma once
// frmMain.Yttb: downloads one predicted-paper chapter and replaces the chapter's bank rows by
// it, all or nothing, showing the progress in the notice window and a progress bar.
#include <string>
#include <vector>

#include "common/codec/bank_row_writer.h"
#include "common/codec/bank_text.h"
#include "online/notices/frm_tip.h"
#include "online/sync/sync_progress.h"
#include "platform/db/database.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/result.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/prompt.h"

namespace tavlen::online {

// Who asks, and from where.
struct PredictedSource {
    std::string serverBaseUrl;
    std::string examCategory;     // ExamCategory (sent in apostrophes)
    std::string cardNumber;       // CardNumber
    std::string encodedPassword;  // EncodedPassword
};

// The chapter asked for: the category sent by the tree ("押题试卷"), subject and chapter.
struct PredictedChapter {
    std::string category;
    std::string subject;
    std::string chapter;
};

class PredictedDownload {
  public:
    PredictedDownload(const platform::net::HttpClient& http, platform::db::Database& bank,
                      const common::BankTextCodec& codec, frmTip& tip, SyncProgress& progress,
                      platform::ui::Prompt& prompt, platform::log::Log& log,
                      platform::ui::EventPump& pump, std::string appPath)
        : http_(http),
          bank_(bank),
          codec_(codec),
          tip_(tip),
          progress_(progress),
          prompt_(prompt),
          log_(log),
          pump_(pump),
          appPath_(std::move(appPath)) {}

    // The download; a failure is shown here (its detail logged), and the chapter is then as
    // it was. A reply that is no DataPool document, or one of no questions, changes nothing and
    // shows nothing.
    void Yttb(const PredictedSource& source, const PredictedChapter& chapter);
    // The same for a caller that shows the failure itself: the error is the user's text (the
    // detail is logged). A download already under way is not started again (Ok).
    Status Run(const PredictedSource& source, const PredictedChapter& chapter);

    // True while a download runs (it processes window events after each question): the
    // question refresh and a second download must wait.
    bool busy() const { return busy_; }

  private:
    // A failure's error is "<what the user is told>\n<detail>".
    Status Download(const PredictedSource& source, const PredictedChapter& chapter);
    Status Store(const std::vector<common::BankQuestion>& questions,
                 const PredictedChapter& chapter);

    const platform::net::HttpClient& http_;
    platform::db::Database& bank_;
    const common::BankTextCodec& codec_;
    frmTip& tip_;
    SyncProgress& progress_;  // the main window's ProgressBar1
    platform::ui::Prompt& prompt_;
    platform::log::Log& log_;
    platform::ui::EventPump& pump_;
    std::string appPath_;
    bool busy_ = false;
};

}  // namespace tavlen::online

#pragma once
// frmzjsj: the recent-paper dialog ("最近做过的试卷"). Its list page opens a listed paper through
// the paper commands; its buttons clear the card's study records of the subject shown in the
// main window or download them from the server.
#include <functional>
#include <string>

#include "common/remote_sql/class_sql.h"
#include "online/sync/sync_progress.h"
#include "papers/hand_in.h"
#include "papers/paper_commands.h"
#include "papers/papers_context.h"
#include "platform/browser/page_browser.h"

namespace tavlen::shell {

inline constexpr const char* kDownloadDoneMessage = "做题记录下载完毕！";
inline constexpr const char* kDownloadFailedMessage =
    "做题记录下载失败！本机的做题记录未被改动，请稍后再试。";
inline constexpr const char* kRecordsUpdateFailedMessage = "做题记录更新出错！记录未被改动。";

// The buttons of the dialog, in the order they stand.
enum class RecentPaperButton {
    DeleteRecentPapers,  // "删除所有最近做过的试卷"
    ClearAnswers,        // "清除所有试卷的考生答案"
    ClearMarks,          // "清除所有试卷的考生标记"
    ClearNotes,          // "清除所有试卷的考生批注"
    ClearStars,          // "清除所有试卷中星级认定"
    ClearEssentials,     // "清除所有试卷中精华认定"
    ClearSubject,        // "清除当前科目做题记录"
    ClearAllSubjects,    // "清除全部科目做题记录"
    Download,            // "下载全部历史做题记录"
    Exit,                // "退出"
};
inline constexpr int kRecentPaperButtonCount = 10;
// The caption of each button, in enum order.
const char* RecentPaperButtonCaption(RecentPaperButton button);

struct FrmzjsjState {
    bool downloadEnabled = true;
    bool open = true;
};

class Frmzjsj : public papers::PaperCommandWindows {
  public:
    // subject: the subject shown in the main window (xskm); list: the page browser xtweb.
    Frmzjsj(papers::PapersContext& ctx, papers::MainHandIn& handIn, common::classSql& serverWorkSql,
            online::SyncProgress& progress, platform::browser::PageBrowser& list,
            std::string subject)
        : ctx_(ctx),
          serverWorkSql_(serverWorkSql),
          progress_(progress),
          list_(list),
          subject_(std::move(subject)),
          commands_(ctx, handIn, *this) {}

    // Form_Load with the result of binding the list's page host; false (and the message) when
    // it could not be bound: the dialog stays empty.
    bool Form_Load(bool hostBound);
    // The list page: derived papers are dropped from the table first.
    std::string ListPage();
    // zjsj(n) of the list page: opens the n-th listed paper and closes the dialog.
    void zjsj(int n) { commands_.zjsj(n); }
    void Click(RecentPaperButton button);

    const FrmzjsjState& state() const { return state_; }

    // ---- PaperCommandWindows ----
    void ShowRightWrongPanel() override {}
    // The main window resumes the chosen paper once the dialog has closed.
    void RequestResume() override { state_.open = false; }

  private:
    // Asks, runs the change in one transaction and reports it.
    void Clear(const std::string& question,
               const std::function<Status(platform::db::Database&)>& change, const char* done);
    void Download();

    papers::PapersContext& ctx_;
    common::classSql& serverWorkSql_;
    online::SyncProgress& progress_;
    platform::browser::PageBrowser& list_;
    std::string subject_;
    papers::PaperCommands commands_;
    FrmzjsjState state_;
};

}  // namespace tavlen::shell

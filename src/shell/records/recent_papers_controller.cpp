/*
 * Lists the recently opened papers and carries out the dialog's buttons. Click pairs most buttons
 * with a question, a database change and a closing message, which Clear takes through
 * confirmation, transaction and report. Deleting the papers and downloading go their own way,
 * since success there also closes the dialog or disables a button. Problems while building the
 * list are only logged, so a page is still shown.
 */
#include "shell/records/recent_papers_controller.h"

#include "online/sync/record_download.h"
#include "papers/recent_paper_store.h"
#include "papers/study_records.h"
#include "platform/text/html_escape.h"
#include "platform/ui/failure_report.h"
#include "shell/choosers/question_chooser_controller.h"

namespace tavlen::shell {
namespace {

// The order must match the RecentPaperButton values, which index this table directly. A caption
// left out would shift the later ones and leave a null pointer at the end.
constexpr const char* kCaptions[kRecentPaperButtonCount] = {
    "删除所有最近做过的试卷", "清除所有试卷的考生答案",
    "清除所有试卷的考生标记", "清除所有试卷的考生批注",
    "清除所有试卷中星级认定", "清除所有试卷中精华认定",
    "清除当前科目做题记录",   "清除全部科目做题记录",
    "下载全部历史做题记录",   "退出",
};

constexpr const char* kRecordsWarning =
    "\r\n\r\n警告：试题星级、精华、标记、您做过的答案、试题细分、做题记录、批注将全部清除！";

}  // namespace

const char* RecentPaperButtonCaption(RecentPaperButton button) {
    return kCaptions[static_cast<int>(button)];
}

bool Frmzjsj::Form_Load(bool hostBound) {
    // Without a bound host the browser is left untouched, and the caller learns from false that
    // there is no list.
    if (!hostBound) {
        ctx_.prompt.Message(kChooserHostFailed);
        return false;
    }
    list_.Navigate("about:blank");
    list_.WritePage(ListPage());
    return true;
}

std::string Frmzjsj::ListPage() {
    // Derived papers are not listed.
    const Status dropped = papers::DropDerivedRecentPapers(ctx_.work());
    // Failing to drop the derived papers does not stop the listing; they may then still appear in
    // it.
    if (!dropped) ctx_.log.Write("derived recent papers not dropped", dropped.error());
    std::string page = ListPageOpening(ctx_.appPath) +
                       "<table id='rockartists'><thead><tr> <th>最后打开试卷的日期</th>"
                       "<th class='u2'>试卷名称</th><th class='crue'>最后做的试题序号</th>"
                       "<th class='crue2'>操作</th></tr></thead><tbody>";
    auto papers = papers::RecentPapers(ctx_.work());
    if (!papers) ctx_.log.Write("recent papers not read", papers.error());
    int i = 0;
    // A failed read yields an empty table. The conditional produces a temporary vector, which the
    // loop keeps alive. The local variable papers does not get in the way of papers::RecentPaper,
    // because a name before :: is looked up among namespaces and types only.
    for (const papers::RecentPaper& p : papers ? *papers : std::vector<papers::RecentPaper>{}) {
        page += "<tr><th width=25%>" + platform::text::HtmlEscape(p.openedAt) +
                "</th><td class='u2' width=40%>" + platform::text::HtmlEscape(p.key) +
                "</td><td class='crue' width=25%>" + platform::text::HtmlEscape(p.resumePoint) +
                "</td><td class='crue2' width=10%><a href='happ://ct.zjsj(" + std::to_string(++i) +
                ")'>进入</a> </td></tr>";
    }
    return page + "</tbody></table></body></html>";
}

void Frmzjsj::Clear(const std::string& question,
                    const std::function<Status(platform::db::Database&)>& change,
                    const char* done) {
    // Refusing the question leaves the database untouched, and the closing message appears only
    // after the change has succeeded.
    if (!ctx_.prompt.YesNo(question)) return;
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log,
                                     platform::db::Transact(ctx_.work(), change),
                                     kRecordsUpdateFailedMessage))
        return;
    ctx_.prompt.Message(done);
}

void Frmzjsj::Click(RecentPaperButton button) {
    const std::string& s = subject_;
    const std::string& k = ctx_.session.cardNumber;
    const std::string ofSubject = "最近做过试卷(" + s + ")中的";
    // One study field of every row of the subject and card.
    auto setField = [&](papers::StudyField field, platform::db::Value value) {
        // field and value are copied because they are parameters of setField and gone by the time
        // the change runs. s and k can be held by reference, since Clear runs the change before
        // Click returns.
        return [&, field, value](platform::db::Database& d) {
            return papers::SetSubjectStudyField(d, s, k, field, value);
        };
    };
    switch (button) {
        case RecentPaperButton::DeleteRecentPapers:
            // Handled apart from Clear because success also closes the dialog; a refusal or a
            // failure leaves it open.
            if (!ctx_.prompt.YesNo("确认删除所有最近做过的试卷记录吗？\r\n\r\n"
                                   "(此操作将删除您对所有试题所做的标记和批注及考生答案)"))
                return;
            if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log,
                                             papers::DeleteRecentPapers(ctx_.work()),
                                             kRecordsUpdateFailedMessage))
                return;
            ctx_.prompt.Message("删除完毕！点击确定退出！");
            state_.open = false;
            return;
        case RecentPaperButton::ClearAnswers:
            return Clear(
                "确认清除所有" + ofSubject + "考生答案吗？",
                [&](platform::db::Database& d) -> Status {
                    // Answers and resume points are changed in the same transaction. TRY leaves at
                    // the first failure, so the resume points are not reset when the answers could
                    // not be cleared.
                    TRY(papers::SetSubjectStudyField(d, s, k, papers::StudyField::ksda, ""));
                    return papers::ResetRecentResumePoints(d);
                },
                "清除所有最近做过试卷中的考生答案完成！");
        case RecentPaperButton::ClearMarks:
            return Clear("确认清除所有" + ofSubject + "试题标记吗？",
                         setField(papers::StudyField::biaoji, "0"),
                         "清除所有最近做过试卷中的考生标记完成！");
        case RecentPaperButton::ClearNotes:
            return Clear("确认清除所有" + ofSubject + "试题批注吗？",
                         setField(papers::StudyField::bj, ""),
                         "清除所有最近做过试卷中的考生批注完成！");
        case RecentPaperButton::ClearStars:
            return Clear("确认清除所有" + ofSubject + "星级试题认定吗？",
                         setField(papers::StudyField::xj, 1),
                         "清除所有最近做过试卷中的星级认定完成！");
        case RecentPaperButton::ClearEssentials:
            return Clear("确认清除所有" + ofSubject + "精华试题认定吗？",
                         setField(papers::StudyField::jh, 0),
                         "清除所有最近做过试卷中的精华认定完成！");
        case RecentPaperButton::ClearSubject:
            return Clear(
                "确认清除当前科目您的做题记录吗？(" + s + ")（初始化到最初安装软件的状态）" +
                    kRecordsWarning,
                [&](platform::db::Database& d) {
                    // Limited to one subject and card, whereas the next case passes the card alone
                    // and so covers its every subject.
                    return papers::DeleteSubjectStudyRecords(d, s, k);
                },
                "当前科目做题记录已清除完成！");
        case RecentPaperButton::ClearAllSubjects:
            return Clear(
                std::string("确认清除全部科目您的做题记录吗？（初始化到最初安装软件的状态）") +
                    kRecordsWarning,
                [&](platform::db::Database& d) { return papers::DeleteStudyRecords(d, k); },
                "全部科目做题记录已清除完成！");
        case RecentPaperButton::Download:
            return Download();
        case RecentPaperButton::Exit:
            state_.open = false;
            return;
    }
}

void Frmzjsj::Download() {
    const Status st = online::DownloadRecords(ctx_, serverWorkSql_, progress_);
    // A failed download changed nothing here and may be tried again.
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log, st, kDownloadFailedMessage)) return;
    // Reached only after a successful download, so the same dialog does not offer a second one.
    state_.downloadEnabled = false;
    ctx_.prompt.Message(kDownloadDoneMessage);
}

}  // namespace tavlen::shell

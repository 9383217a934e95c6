/*
 * Fetches one chapter of questions from the server and puts them in the bank in place of the
 * chapter's old rows. Yttb shows a failure of Run; Run guards against a second start and clears
 * the progress displays; Download requests and parses the reply; Store writes it in one
 * transaction. Errors travel up as user text and detail joined by a line break, which Run splits
 * between caller and log.
 */
#include "online/predicted/predicted_download.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "online/predicted/predicted_paper_xml.h"
#include "online/server_script/server_script_request.h"
#include "platform/text/html_escape.h"

namespace tavlen::online {
namespace {

constexpr const char* kNotReached = "无法下载预测试卷，请检查网络连接后再试！";
constexpr const char* kBadReply = "预测试卷数据有误，本章试题未更新！";
constexpr const char* kNotStored = "预测试卷保存失败，本章试题未更新！";

// The user's text and the detail for the log, kept apart by the first line break.
Error Failure(const char* userText, const std::string& detail) {
    return Error{std::string(userText) + "\n" + detail};
}

std::string ProgressText(const std::string& chapter, std::size_t i, std::size_t n) {
    return "正在加载(" + platform::text::HtmlEscape(chapter) + ")数据，请稍等！<br><br>(已加载" +
           std::to_string(i) + "题/共" + std::to_string(n) + "题)";
}

int ProgressValue(std::size_t v) {
    return static_cast<int>(std::min<std::size_t>(v, INT_MAX));
}

}  // namespace

void PredictedDownload::Yttb(const PredictedSource& source, const PredictedChapter& chapter) {
    if (Status done = Run(source, chapter); !done) prompt_.Message(done.error());
}

Status PredictedDownload::Run(const PredictedSource& source, const PredictedChapter& chapter) {
    // A nested call can arrive while Store handles window events; it returns Ok at once and leaves
    // the outer run's displays alone.
    if (busy_) return Ok();
    busy_ = true;
    Status done = Download(source, chapter);
    // Taken down whatever the outcome, and before Yttb shows its message.
    tip_.Unload();
    progress_.Hide();
    busy_ = false;
    if (done) return Ok();
    const std::string& e = done.error();
    // Only the first break divides, so a detail of several lines reaches the log whole.
    const size_t cut = e.find('\n');
    log_.Write("predicted-paper download of " + chapter.chapter, e.substr(cut + 1));
    return Error{e.substr(0, cut)};
}

Status PredictedDownload::Download(const PredictedSource& source, const PredictedChapter& chapter) {
    // An older run kept the reply in the program folder; this one keeps it in memory.
    std::error_code ignored;
    // The error_code overload reports instead of throwing, so a missing or locked file does not
    // stop the download.
    std::filesystem::remove(std::filesystem::path(appPath_) / "temp.xml", ignored);

    const ServerScriptRequest request("ytxml.asp", {{"ksmc", "'" + source.examCategory + "'"},
                                                    {"lb", chapter.category},
                                                    {"user", source.cardNumber},
                                                    {"pwd", source.encodedPassword},
                                                    {"tx", chapter.subject},
                                                    {"zj", chapter.chapter}});
    auto response = http_.Get(request.Url(source.serverBaseUrl));
    if (!response) return Failure(kNotReached, response.error());
    // The whole reply is read and checked before the bank is touched.
    auto paper = ReadPredictedPaper(response->body);
    if (!paper) return Failure(kBadReply, paper.error());
    // Must come before Store, whose first statement would otherwise empty the chapter with nothing
    // to put in its place.
    if (!*paper || (*paper)->empty()) return Ok();
    progress_.Show(ProgressValue((*paper)->size()));
    if (Status stored = Store(**paper, chapter); !stored) {
        return Failure(kNotStored, stored.error());
    }
    return Ok();
}

Status PredictedDownload::Store(const std::vector<common::BankQuestion>& questions,
                                const PredictedChapter& chapter) {
    return platform::db::Transact(bank_, [&](platform::db::Database& bank) -> Status {
        // Clearing the whole chapter first also drops questions that the new reply no longer has.
        // Later errors rely on the transaction to bring these rows back.
        TRY(bank.Execute("DELETE FROM 题库表 WHERE 类别 = ? AND 题型 = ? AND 章节 = ?",
                         {chapter.category, chapter.subject, chapter.chapter}));
        auto writer = common::BankRowWriter::Create(bank, codec_);
        if (!writer) return Error{writer.error()};
        const std::size_t n = questions.size();
        for (std::size_t i = 0; i < n; ++i) {
            const common::BankQuestion& q = questions[i];
            // A predicted row of an earlier download filed under other names gives way to it.
            TRY(bank.Execute("DELETE FROM 题库表 WHERE 标识 = ? AND 类别 = ?",
                             {q.id, chapter.category}));
            TRY(writer->AddQuestion(q));
            // The row counts as stored only when its tag reads back as the refresh check
            // reads it.
            auto back =
                bank.Query("SELECT 题型, 章节, 类别, 标签 FROM 题库表 WHERE 标识 = ?", {q.id});
            if (!back) return Error{back.error()};
            // The lookup goes by id alone, so a row of the same id left under another category
            // makes the count two and fails the whole download.
            if (back->size() != 1 ||
                !codec_.CheckTag((*back)[0][3].bytes(), (*back)[0][0].asText(),
                                 (*back)[0][1].asText(), (*back)[0][2].asText(), q.id)) {
                return Error{"integrity tag of row " + std::to_string(q.id) + " does not verify"};
            }
            tip_.ShowTipHtml(ProgressText(chapter.chapter, i + 1, n));
            progress_.SetValue(ProgressValue(i + 1));
            // Handlers run here with the transaction still open, so code they reach must check
            // busy() before using the bank.
            pump_.ProcessEvents(0);
        }
        return Ok();
    });
}

}  // namespace tavlen::online

#include "online/predicted/predicted_download.h"

#include <filesystem>

#include "common/codec/bank_row_writer.h"
#include "online/predicted/predicted_paper_xml.h"
#include "online/server_script/server_script_request.h"
#include "platform/text/html_escape.h"

namespace tavlen::online {
namespace {

std::string ProgressText(const std::string& chapter, std::size_t i, std::size_t n) {
    return "正在加载(" + text::HtmlEscape(chapter) + ")数据，请稍等！<br><br>(已加载" +
           std::to_string(i) + "题/共" + std::to_string(n) + "题)";
}

}  // namespace

void PredictedDownload::Yttb(const PredictedSource& source, const PredictedChapter& chapter) {
    if (busy_) return;
    busy_ = true;
    Status done = Download(source, chapter);
    tip_.Unload();
    progress_.Hide();
    busy_ = false;
    if (!done) prompt_.Message(done.error());
}

Status PredictedDownload::Download(const PredictedSource& source, const PredictedChapter& chapter) {
    // An older run kept the reply in the program folder; this one keeps it in memory.
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(appPath_) / "temp.xml", ignored);

    const ServerScriptRequest request("ytxml.asp", {{"ksmc", "'" + source.examCategory + "'"},
                                                    {"lb", chapter.category},
                                                    {"user", source.cardNumber},
                                                    {"pwd", source.encodedPassword},
                                                    {"tx", chapter.subject},
                                                    {"zj", chapter.chapter}});
    auto response = http_.Get(request.Url(source.serverBaseUrl));
    if (!response) return Error{"无法下载预测试卷：" + response.error()};
    // The whole reply is read and checked before the bank is touched.
    auto paper = ReadPredictedPaper(response->body);
    if (!paper) return Error{"预测试卷数据有误：" + paper.error()};
    if (!*paper || (*paper)->empty()) return {};
    const std::vector<BankQuestion>& questions = **paper;
    const std::size_t n = questions.size();
    progress_.SetMaximum(static_cast<int>(std::min<std::size_t>(n, INT32_MAX)));

    db::Transaction tx(bank_);
    auto removed = bank_.Execute("DELETE FROM 题库表 WHERE 类别 = ? AND 题型 = ? AND 章节 = ?",
                                 {chapter.category, chapter.subject, chapter.chapter});
    if (!removed) return Error{"预测试卷保存失败：" + removed.error()};
    auto writer = BankRowWriter::Create(bank_, codec_);
    if (!writer) return Error{"预测试卷保存失败：" + writer.error()};
    for (std::size_t i = 0; i < n; ++i) {
        const BankQuestion& q = questions[i];
        // A predicted row of an earlier download filed under other names gives way to it.
        auto old = bank_.Execute("DELETE FROM 题库表 WHERE 标识 = ? AND 类别 = ?",
                                 {q.id, chapter.category});
        if (!old) return Error{"预测试卷保存失败：" + old.error()};
        if (Status added = writer->AddQuestion(q); !added) {
            return Error{"预测试卷保存失败：" + added.error()};
        }
        // The row counts as stored only when its tag reads back as the refresh check reads it.
        auto back = bank_.Query("SELECT 题型, 章节, 类别, 标签 FROM 题库表 WHERE 标识 = ?", {q.id});
        if (!back || back->size() != 1 ||
            !codec_.CheckTag((*back)[0][3].bytes(), (*back)[0][0].asText(), (*back)[0][1].asText(),
                             (*back)[0][2].asText(), q.id)) {
            return Error{"预测试卷保存失败：第" + std::to_string(i + 1) + "题校验失败"};
        }
        tip_.ShowTipHtml(ProgressText(chapter.chapter, i + 1, n));
        progress_.SetValue(static_cast<int>(std::min<std::size_t>(i + 1, INT32_MAX)));
        pump_.ProcessEvents(0);
    }
    return tx.Commit();
}

}  // namespace tavlen::online

/*
 * Sends a report on one question in two server requests. Send first asks how often the question
 * was already reported and goes on only when the reply is the number zero; SendReport then reads
 * the question from the local bank and submits it with the form's texts. Helpers trim, shorten and
 * decode the texts on the way. A technical failure passes through Failed, which logs the detail
 * and shows one fixed message.
 */
#include "online/feedback/question_feedback.h"

#include <algorithm>
#include <filesystem>

#include "common/util/numeric_value.h"
#include "online/server_script/server_script_request.h"
#include "platform/text/gbk.h"
#include "platform/text/utf16.h"

namespace tavlen::online {
namespace {

constexpr const char* kFailed = "反馈失败，服务器未响应或请检查反馈内容！";

// Strips spaces only; tabs and line ends at either end stay. Text made of nothing but spaces
// becomes empty.
std::string TrimBlanks(const std::string& s) {
    const size_t from = s.find_first_not_of(' ');
    if (from == std::string::npos) return "";
    return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

// The first n UTF-16 units, never cutting a surrogate pair in two.
std::u16string FirstUnits(const std::u16string& s, std::size_t n) {
    if (s.size() <= n) return s;
    // A high surrogate as the last kept unit would lose its partner, so the cut moves one unit
    // back: with n = 200 and a pair at indexes 199 and 200, 199 units remain. The test of n keeps
    // the index from wrapping at 0.
    if (n > 0 && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
    return s.substr(0, n);
}

// A reply of the server: the transport, the HTTP status and the body all read.
Result<std::string> Get(const platform::net::HttpClient& http, const ServerScriptRequest& request,
                        const std::string& serverBaseUrl) {
    auto response = http.Get(request.Url(serverBaseUrl));
    if (!response) return Error{response.error()};
    if (response->status < 200 || response->status > 299) {
        return Error{"HTTP status " + std::to_string(response->status)};
    }
    // Replies arrive in GBK; callers compare and log them as UTF-8.
    return platform::text::GbkToUtf8(response->body);
}

}  // namespace

std::string FeedbackReportText(const std::string& report, const std::string& versionText) {
    std::string plain = report;
    plain.erase(std::remove(plain.begin(), plain.end(), '\''), plain.end());
    const std::string withVersion = plain + "---软件版本：" + versionText;
    // Length is counted in UTF-16 units, not bytes. The suffix takes 8 units plus the version:
    // with "1.0.0" a report of 187 units just fits, while one of 188 is sent whole but without the
    // version.
    const std::u16string units = platform::text::Utf8ToUtf16(withVersion);
    if (units.size() <= kMaxReportChars) return withVersion;
    return platform::text::Utf16ToUtf8(
        FirstUnits(platform::text::Utf8ToUtf16(plain), kMaxReportChars));
}

QuestionFeedback::Outcome QuestionFeedback::Send(const FeedbackTarget& target,
                                                 const FeedbackForm& form) {
    // The untouched placeholder counts as no report. This test comes before any request, so an
    // empty form causes no traffic.
    if (form.report.empty() || form.report == kReportPlaceholder) {
        prompt_.Message("请输入您反馈的内容!");
        return Outcome::Kept;
    }
    CacheBuster buster(clock_);
    const ServerScriptRequest count("stfkcount.asp", {{"bsz", target.questionId},
                                                      {"ksmcz", target.examShortName},
                                                      {"kskmz", target.subject},
                                                      {"zcxlh", target.installCode},
                                                      {"rnd", buster.RandomText()}});
    auto counted = Get(http_, count, target.serverBaseUrl);
    if (!counted) return Failed(counted.error());
    // Comes after the count request, so an unreachable server is reported ahead of an unusable id.
    if (target.questionId.empty() || common::NumericValue(target.questionId) == 0) {
        prompt_.Message("反馈失败！");
        return Outcome::Kept;
    }
    // Only a number is a count: an error page or "error" could hide an earlier report.
    auto n = common::WholeNumberText(TrimBlanks(*counted), 0);
    // The log gets at most the first 200 bytes of the reply, which may be a whole error page.
    if (!n) return Failed("count reply is no number: " + counted->substr(0, 200));
    if (*n > 0) {
        prompt_.Message("此试题已经被反馈！");
        return Outcome::Kept;
    }
    if (Status sent = SendReport(target, form); !sent) return Failed(sent.error());
    std::error_code ignored;
    // The error_code overload does not throw on a file system error. The report has already been
    // accepted, so a failed removal must not change the outcome.
    std::filesystem::remove(std::filesystem::path(target.appPath) / "temp.xml", ignored);
    prompt_.Message("反馈完成，感谢您的反馈！");
    return Outcome::Sent;
}

// Returns Kept so that Send can log, tell the user and leave in one statement.
QuestionFeedback::Outcome QuestionFeedback::Failed(const std::string& detail) {
    log_.Write("question feedback", detail);
    prompt_.Message(kFailed);
    return Outcome::Kept;
}

Status QuestionFeedback::SendReport(const FeedbackTarget& target, const FeedbackForm& form) {
    // The id is bound to the query's placeholder as a number, not pasted into the SQL text.
    auto id = common::WholeNumberText(TrimBlanks(target.questionId));
    if (!id) return Error{"question id is no number"};
    // The column order fixes the indexes used below, from r[0] for 题号 to r[11] for 页码. A column
    // inserted in the middle shifts those after it.
    auto rows = bank_.Query(
        "SELECT 题号, 题型, 题目, 选项A, 选项B, 选项C, 选项D, 选项E, 正确项, 答案解释, "
        "单多判, 页码 FROM 题库表 WHERE 标识 = ?",
        {*id});
    if (!rows) return Error{rows.error()};
    if (rows->empty()) return Error{"question not in the bank"};
    const platform::db::Row& r = rows->front();
    // An address box still holding the placeholder is sent as an empty yx.
    const std::string address = form.address == kAddressPlaceholder ? "" : form.address;
    // Only the question text and options A to E, r[2] to r[7], pass through the codec; the other
    // columns are read as plain text.
    const ServerScriptRequest report("stfk.asp",
                                     {{"th", r[0].asText()},
                                      {"tx", r[1].asText()},
                                      {"tm", codec_.Decode(r[2])},
                                      {"xxa", codec_.Decode(r[3])},
                                      {"xxb", codec_.Decode(r[4])},
                                      {"xxc", codec_.Decode(r[5])},
                                      {"xxd", codec_.Decode(r[6])},
                                      {"xxe", codec_.Decode(r[7])},
                                      {"zqx", r[8].asText()},
                                      {"zj", ""},
                                      {"dajs", r[9].asText()},
                                      {"ddp", r[10].asText()},
                                      {"bs", target.questionId},
                                      {"ym", r[11].asText()},
                                      {"yx", address},
                                      {"ksxm", target.cardNumber},
                                      {"fknr", FeedbackReportText(form.report, target.versionText)},
                                      {"fkrq", CacheBuster(clock_).TimeText()},
                                      {"zcxlh", target.installCode},
                                      {"ksda", TrimBlanks(form.ownAnswer)},
                                      {"ssks", target.examShortName}});
    auto reply = Get(http_, report, target.serverBaseUrl);
    if (!reply) return Error{reply.error()};
    // A good HTTP status is not enough, since the script can report its own failure in the body.
    // Any other body counts as stored.
    if (ServerTextReply::FromText(*reply).IsError()) return Error{"the server answered error"};
    return {};
}

}  // namespace tavlen::online
